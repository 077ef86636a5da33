// The command table's records and the matching of typed command words.
#include "calc/command_table.h"

#include "lisp/identifiers.h"
#include "math/lexer.h"

namespace {

// A record: the name copied into its field, a NUL after it and blanks in
// the rest of the field.
constexpr CommandEntry command(const char* name, int param_count, int shows_result, LispValue function) {
  CommandEntry entry{};
  // One index runs through the copy, the terminator and the padding, so these three steps must
  // keep their order. For "GO" the letters land at 0 and 1, the NUL at 2 and blanks at 3 to 17.
  int i = 0;
  // The bound keeps the last byte of the field free for the NUL: a name of more than 17
  // characters, its `$` included, would be cut to 17 and still be terminated.
  for (; name[i] != '\0' && i < CommandNameField - 1; ++i) entry.name[i] = name[i];
  entry.name[i++] = '\0';
  for (; i < CommandNameField; ++i) entry.name[i] = ' ';
  // Narrowed to one byte, of which RestOfLine (255) is the largest value; a real argument count
  // has to stay below it to be told apart.
  entry.param_count = static_cast<std::uint8_t>(param_count);
  entry.shows_result = static_cast<std::uint8_t>(shows_result);
  entry.function = function;
  return entry;
}

// A help topic: a name for the help viewer, never a command.
constexpr CommandEntry topic(const char* name) { return command(name, 0, 0, NIL); }

// Only the plain letters make a command word.
bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// a-z as A-Z; other characters as they are.
char upper_case(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// The longest stretch of a line that the command word can be collected
// from; longer words match nothing anyway.
constexpr int WordScanLimit = 64;

}  // namespace

// The place of a `$` decides which of two similar names gets a short word: REPE$AT refuses REP,
// because its mark comes only after the fourth letter, and so REP falls to REP$LACE. The array's
// size is fixed by CommandCount, which must change with the number of records: one too many does
// not compile, while one too few leaves a zeroed entry at the back and lets command_records() take
// in the empty-named end record.
const std::array<CommandEntry, CommandCount + 2> CommandTable = {
    command("CALC COMMANDS", 0, 0, NIL),
    topic("ABS"),
    command("ADD", 2, 1, id::ADD),
    command("ADDR$OW", 4, 1, id::ADDROW),
    topic("ARROWS"),
    command("AXE$S", RestOfLine, 0, id::AXES),
    command("CIR$CLE", 4, 1, id::CIRCLE),
    command("CLR", RestOfLine, 0, id::CLR),
    command("CLRD$FR", RestOfLine, 0, id::CLRDFR),
    command("CLRV$AR", RestOfLine, 0, id::CLRVAR),
    command("COL$OR", 2, 0, id::COLOR),
    topic("COLORS"),
    command("COM$BINE", 3, 0, id::COMBINE),
    command("COMP$LEX", RestOfLine, 0, id::COMPLEX),
    command("CON$STANT", 2, 0, id::ICONSTANT),
    command("DDI$R", RestOfLine, 0, id::DDIR),
    command("DEFE$R", RestOfLine, 0, id::DEFER),
    command("DEF$INEFUNCTION", RestOfLine, 1, id::DEF),
    command("DEFINT", 4, 1, id::MKDEFINT),
    command("DEG$REES", 0, 0, id::DEGREES),
    command("DET$ERMINANT", 1, 1, id::DET),
    command("DIF$FERENTIATE", 2, 1, id::DIFF),
    command("DIV$IDE", 2, 1, id::DIV),
    command("EDD", RestOfLine, 0, id::EDD),
    command("ELE$MENT", 4, 1, id::ELEM),
    command("ELL$IPSE", 5, 1, id::ELLIPSE),
    topic("ENTRY"),
    command("ERR$OR", RestOfLine, 0, id::ERROR),
    command("EXP$AND", RestOfLine, 0, id::EXPAND),
    command("EXR$OW", 3, 1, id::EXROW),
    command("FAC$TOR", 1, 1, id::FACTOR),
    command("FCT$ORIAL", 1, 1, id::FTORIAL),
    command("FIL$L", 4, 0, id::FILL),
    command("FST$EPS", 1, 1, id::FSTEPS),
    command("GCF$ACTOR", 1, 1, id::MFACTOR),
    command("GETB$ASE", 1, 1, id::BASE),
    command("GETC$OEFFICIENT", 3, 1, id::COEFF),
    command("GETD$ENOMINATOR", 1, 1, id::DENOM),
    command("GETEL$EMENT", 3, 1, id::SELECT),
    command("GETE$XPONENT", 1, 1, id::EXPONENT),
    command("GETF$ACTOR", 2, 1, id::NTHFACT),
    command("GETL$EFT", 1, 1, id::LS),
    command("GETN$UMERATOR", 1, 1, id::NUMER),
    command("GETR$IGHT", 1, 1, id::RS),
    command("GETT$ERM", 2, 1, id::TERM),
    command("GO", 0, 0, id::GO),
    command("GRA$PH", RestOfLine, 0, id::GRAPHIT),
    command("HELP", 1, 0, id::HELP),
    command("HYP$ERBOLA", 5, 1, id::HYPER),
    command("IF", RestOfLine, 0, id::IF),
    command("INT$EGRATE", 2, 1, id::INTEGRATE),
    command("INV$ERSE", 1, 1, id::INVERSE),
    command("LAB$EL", RestOfLine, 0, id::LABEL),
    command("LIM$S", 5, 0, id::LIMS),
    command("LIN$E", 5, 0, id::LINE),
    command("LOA$D", RestOfLine, 0, id::LOAD),
    topic("LOG"),
    command("MAK$E", RestOfLine, 1, id::MAKE),
    command("MAT$RIX", 3, 1, id::MATRIX),
    topic("MAX"),
    topic("MIN"),
    command("MOD", 2, 1, id::MOD),
    command("MOV$E", RestOfLine, 0, id::MOVE),
    command("MULR$OW", 3, 1, id::MULROW),
    command("MUL$TIPLY", 2, 1, id::MUL),
    command("NEG$ATE", 1, 1, id::NEGATE),
    command("NEGE$XP", RestOfLine, 0, id::NEGEXP),
    command("NEX$T", RestOfLine, 0, id::HALT),
    topic("NUMBERS"),
    command("PAU$SE", 1, 0, id::PAUSE),
    command("PER$MUTE", 3, 0, id::PERMUTE),
    command("PFA$CTOR", 1, 1, id::PFACTOR),
    command("POI$NT", 3, 0, id::POINT),
    command("RAD$IANS", 0, 0, id::RADIANS),
    command("RAI$SETO", 2, 1, id::EXPT),
    command("RAN$DOM", 3, 1, id::RANDOM),
    command("REC$IPROCAL", 1, 1, id::RECIP),
    command("RED$UCE", 1, 1, id::CANCEL),
    command("REPE$AT", RestOfLine, 0, id::REPEAT),
    command("REP$LACE", 1, 1, id::REPLACE),
    command("ROW", RestOfLine, 1, id::ROW),
    command("RUN", RestOfLine, 0, id::RUN),
    command("SAV$E", RestOfLine, 0, id::SAVE),
    command("SCA$LE", 2, 0, id::SCALE),
    topic("SCAN"),
    command("SEG$MENT", 5, 0, id::SEGMENT),
    command("SHO$W", RestOfLine, 0, id::SHOW),
    topic("SIGN"),
    command("SIMP$LIFY", 1, 1, id::SIMP),
    command("SIMPR$EDUCE", RestOfLine, 0, id::REDUCE),
    command("SIMPS$ON", 2, 1, id::SIMPSON),
    command("SIZ$E", RestOfLine, 0, id::SIZE),
    command("SOLU$TION", 2, 1, id::SOL),
    command("SOL$VEFOR", 2, 0, id::SOLVEFOR),
    topic("SQRT"),
    command("SST$EPS", 1, 1, id::SSTEPS),
    command("STA$TUS", 1, 0, id::STATUS),
    command("STE$P", RestOfLine, 0, id::STEP),
    command("STOP", 0, 0, id::STOP),
    command("STO$RE", RestOfLine, 0, id::STO),
    command("SUBS$TITUTE", 3, 1, id::SUBS),
    command("SUB$TRACT", 2, 1, id::SUB),
    command("SWA$P", RestOfLine, 0, id::SWAP),
    command("TAB$LE", 3, 0, id::TABLE),
    command("TEX$T", RestOfLine, 0, id::TEXT),
    command("TRA$CE", 1, 1, id::MATRIX_TRACE),
    command("TRAN$SPOSE", 1, 1, id::TRANSPOSE),
    command("TRE$E", 1, 0, id::TREE),
    topic("TRIG"),
    command("TRU$NCATE", 1, 1, id::INT),
    command("UNDE$FINE", RestOfLine, 0, id::UNDEF),
    command("UND$O", 0, 1, id::UNDO),
    command("VAL$UE", 1, 1, id::VALUE),
    command("VDI$R", 0, 0, id::VDIR),
    command("WRE$STORE", 1, 0, id::WRESTORE),
    command("WRI$TE", RestOfLine, 1, id::WRITE),
    command("WSA$VE", 1, 0, id::WSAVE),
    command("ZAP", RestOfLine, 0, id::ZAP),
    command("ZOO$M", 2, 0, id::ZOOM),
    command("", 0, 0, NIL),
};

// The records between the header and the end record.
std::span<const CommandEntry> command_records() { return std::span(CommandTable).subspan(1, CommandCount); }

// Copies the name up to its terminator, leaving out the `$`.
const char* command_full_name(const CommandEntry& entry, char* buffer) {
  // Counts the characters written and falls one behind i once the `$` is passed: DEF$INEFUNCTION
  // takes 15 bytes of its field and comes out as 14 letters.
  int out = 0;
  for (int i = 0; i < CommandNameField && entry.name[i] != '\0'; ++i) {
    if (entry.name[i] != '$') buffer[out++] = entry.name[i];
  }
  // A name built by command() has at most 17 characters before its NUL, so this terminator still
  // fits a buffer of CommandNameField bytes.
  buffer[out] = '\0';
  return buffer;
}

// Walks word and name together; the `$` is only noted, never compared.
bool command_accepts(const CommandEntry& entry, std::string_view word) {
  // Traced on COM$BINE: CO runs out at the M, before the mark, and is refused; COM runs out at the
  // B, after the mark, and is accepted; COMP fails on P against B; COMBINES fails on its S against
  // the NUL.
  bool abbreviation_passed = false;
  std::size_t letter = 0;
  for (int i = 0; i < CommandNameField; ++i) {
    const char name_char = entry.name[i];
    // The mark has to be noted before the test for the word's end. Otherwise COM would be judged
    // at the `$` itself, with the flag still false, and be refused.
    if (name_char == '$') {
      abbreviation_passed = true;
      continue;
    }
    // This test comes before the comparison because word[letter] may not be read once letter
    // equals the word's length. For a name without a mark only the NUL lets the word end here, so
    // such a name must be typed in full. An empty word is refused by a name that begins with a
    // letter.
    if (letter == word.size()) return abbreviation_passed || name_char == '\0';
    if (name_char != word[letter]) return false;
    ++letter;
  }
  // A word of letters is decided at the NUL at the latest, so the padding blanks are not compared;
  // only a field without a terminator would bring the loop to its end.
  return false;
}

// Table order decides: the first record that accepts the word wins.
const CommandEntry* match_command_word(std::string_view word, bool include_topics) {
  // The span is a view of CommandTable, not a copy, so the address returned below stays valid
  // after the loop.
  for (const CommandEntry& entry : command_records()) {
    // Topics are told from commands by their NIL function alone. LOG, for example, gives nullptr
    // unless topics are asked for.
    if (entry.function == NIL && !include_topics) continue;
    if (command_accepts(entry, word)) return &entry;
  }
  return nullptr;
}

// Letters from `position` on, upper-cased; the count runs on past what the
// buffer keeps, so that an overlong word is known to match nothing.
int collect_command_word(std::string_view text, int position, std::array<char, LongestCommandWord + 2>& word) {
  // Stays 0, leaving an empty word, when `position` is negative, at or past the end of the text,
  // or on a character that is no letter.
  int count = 0;
  while (position + count >= 0 && static_cast<std::size_t>(position + count) < text.size() &&
         is_letter(static_cast<unsigned char>(text[position + count]))) {
    // Up to 18 letters are kept, at indexes 0 to 17, which leaves index 18, the last of the
    // buffer, for the NUL.
    if (count <= LongestCommandWord) word[count] = upper_case(static_cast<unsigned char>(text[position + count]));
    ++count;
  }
  // A word of 17 letters is terminated at index 17; one of 25 keeps its first 18, gets its NUL at
  // index 18 and still answers 25. A caller must therefore check the count before using it as the
  // length of `word`.
  word[count <= LongestCommandWord ? count : LongestCommandWord + 1] = '\0';
  return count;
}

// The word is read through the lexer, which reaches the line through its
// ValueStack slot.
const CommandEntry* find_command() {
  std::array<char, WordScanLimit + 1> line{};
  int length = 0;
  // Copies whatever follows the position, not just letters, until a zero or 64 characters. The cut
  // cannot turn a long word into a valid one, since 64 letters are still far above
  // LongestCommandWord.
  while (length < WordScanLimit && lexer_char(length) != 0) {
    line[length] = static_cast<char>(lexer_char(length));
    ++length;
  }
  std::array<char, LongestCommandWord + 2> word{};
  const int count = collect_command_word(std::string_view(line.data(), length), 0, word);
  // Must come before the view below, which spans `count` characters: a run of 18 to 64 letters
  // would match nothing and could reach past the end of `word`.
  if (count == 0 || count > LongestCommandWord) return nullptr;
  const CommandEntry* entry = match_command_word(std::string_view(word.data(), count), false);
  // Moves by the letters typed, not by the length of the full name: DIF for DIF$FERENTIATE
  // advances by 3, leaving the position on the first character after the word.
  if (entry != nullptr) Lexer.position += count;
  return entry;
}
