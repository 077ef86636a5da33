// The one place where the command table's identifiers get their natives.
#include "calc/calculator_natives.h"

#include "calc/calc_help.h"
#include "calc/calc_screen.h"
#include "calc/command_table.h"
#include "calc/dispatch.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"

namespace {

struct Binding {
  LispValue identifier;
  NativeFunction native;
};

// The command loop's natives and the control commands.
constexpr Binding LoopNatives[] = {
    {id::DOSM, DOSM},       {id::SM, SM},       {id::SMERROR, SMERROR}, {id::SMREAD, SMREAD},
    {id::SETPROMPT, SETPROMPT}, {id::DISPLAY, DISPLAY}, {id::IF, IF},   {id::PAUSE, PAUSE},
    {id::HELP, HELP},
};

// The calculator screen's commands: windows, modes and variables.
constexpr Binding ScreenNatives[] = {
    {id::CLR, CLR},           {id::ZAP, ZAP},         {id::SWAP, SWAP_WINDOW}, {id::MOVE, MOVE},
    {id::SIZE, SIZE},         {id::WSAVE, WSAVE},     {id::WRESTORE, WRESTORE}, {id::TEXT, TEXT},
    {id::LABEL, LABEL},       {id::COMPLEX, COMPLEX}, {id::ERROR, ERROR},     {id::EXPAND, EXPAND},
    {id::NEGEXP, NEGEXP},     {id::REDUCE, REDUCE},   {id::SHOW, SHOW},       {id::DEGREES, DEGREES},
    {id::RADIANS, RADIANS},   {id::ICONSTANT, ICONSTANT}, {id::STATUS, STATUS}, {id::STO, STO},
    {id::CLRVAR, CLRVAR},     {id::VDIR, VDIR},       {id::DEF, DEF},         {id::UNDEF, UNDEF},
    {id::REPLACE, REPLACE},   {id::UNDO, UNDO},
};

}  // namespace

// Own natives first, then the interim native wherever a command has none.
void bind_calculator_natives() {
  for (const Binding& binding : LoopNatives) function_cell(binding.identifier) = binding.native;
  for (const Binding& binding : ScreenNatives) function_cell(binding.identifier) = binding.native;
  for (const CommandEntry& entry : command_records()) {
    if (entry.function != NIL && function_cell(entry.function) == nullptr) {
      function_cell(entry.function) = command_not_available;
    }
  }
}
