# Turns a batch-mode corpus of calculator lines into Maxima statements, one
# per operation: an expression line together with the command that follows
# it (or alone when a line of its own follows), or a command applied to the
# result of the one before. The current expression is Maxima's e.
#   SIMP       e: ratsimp(E)
#   SUBS a v   e: subst(a, v, E)
#   VALUE      e: float(ev(E))
#   TABLE a b  makelist(float(subst(a + k*(b - a)/10, x, E)), k, 0, 10)
#              (eleven values; the current expression stays, and an
#              expression line just read becomes e on the way)
#   SOLVEFOR v e: solve(E, v)
#   MATRIX r c e: zeromatrix(r, c)
#   ROW i a... e: copymatrix(e), e[i]: [a, ...]
#   DET, INVERSE, TRANSPOSE
#              e: determinant(e), invert(e), transpose(e), the matrix kept
#              in u for an UNDO that follows (e: u)
# E is the expression line just read, or e after a command.
#
# The calculator's way of writing becomes Maxima's: a product may be
# written without a sign (2x, xy, (x+1)(x-1)), e is Euler's number, ln the
# natural and log the decimal logarithm.
#
# Usage: awk -f calculator_to_maxima.awk corpus.txt > corpus.mac

# The calculator text `text` in Maxima's syntax.
function maxima_syntax(text,    out, i, n, c, word, kind, previous) {
  out = ""
  previous = ""  # kind of the token before: value (a number, variable or ")"), or other
  n = length(text)
  i = 1
  while (i <= n) {
    c = substr(text, i, 1)
    if (c ~ /[0-9.]/) {
      word = ""
      while (i <= n && substr(text, i, 1) ~ /[0-9.]/) { word = word substr(text, i, 1); i++ }
      if (previous == "value") out = out "*"
      out = out word
      previous = "value"
      continue
    }
    if (c ~ /[A-Za-z]/) {
      word = ""
      while (i <= n && substr(text, i, 1) ~ /[A-Za-z]/) { word = word substr(text, i, 1); i++ }
      if (substr(text, i, 1) == "(" && word ~ /^(sin|cos|tan|ln|log|sqrt)$/) {
        # A function name and its argument list.
        if (previous == "value") out = out "*"
        out = out (word == "ln" ? "log" : word == "log" ? "log10" : word)
        previous = "function"
        continue
      }
      # Single-letter variables written side by side are a product.
      for (k = 1; k <= length(word); k++) {
        letter = substr(word, k, 1)
        if (previous == "value") out = out "*"
        out = out (letter == "e" ? "%e" : letter)
        previous = "value"
      }
      continue
    }
    if (c == "(") {
      if (previous == "value") out = out "*"
      out = out c
      previous = "other"
    } else if (c == ")") {
      out = out c
      previous = "value"
    } else if (c == "#") {
      if (previous == "value") out = out "*"
      out = out "%pi"
      previous = "value"
    } else if (c != " ") {
      out = out c
      previous = "other"
    }
    i++
  }
  return out
}

BEGIN {
  print "log10(v) := log(v) / log(10)$"
  pending = ""  # an expression line not yet paired with a command
}

# Writes the pending expression line as an operation of its own.
function flush_pending() {
  if (pending != "") print "e: " pending "$"
  pending = ""
}

/^[[:space:]]*$/ { next }

{
  line = $0
  sub(/[[:space:]]+$/, "", line)
  command = toupper($1)
  subject = pending != "" ? pending : "e"
  if (command == "SIMP") {
    print "e: ratsimp(" subject ")$"
  } else if (command == "SUBS") {
    print "e: subst(" maxima_syntax($2) ", " maxima_syntax($3) ", " subject ")$"
  } else if (command == "VALUE") {
    print "e: float(ev(" subject "))$"
  } else if (command == "TABLE") {
    if (pending != "") subject = "(e: " pending ")"
    print "makelist(float(subst(" $2 " + k*((" $3 ") - (" $2 "))/10, x, " subject ")), k, 0, 10)$"
  } else if (command == "SOLVEFOR") {
    print "e: solve(" subject ", " $2 ")$"
  } else if (command == "MATRIX") {
    flush_pending()
    print "e: zeromatrix(" $2 ", " $3 ")$"
  } else if (command == "ROW") {
    row = maxima_syntax($3)
    for (k = 4; k <= NF; k++) row = row ", " maxima_syntax($k)
    print "(e: copymatrix(e), e[" $2 "]: [" row "])$"
  } else if (command == "DET" || command == "INVERSE" || command == "TRANSPOSE") {
    name = command == "DET" ? "determinant" : command == "INVERSE" ? "invert" : "transpose"
    print "(u: e, e: " name "(e))$"
  } else if (command == "UNDO") {
    print "e: u$"
  } else {
    flush_pending()
    pending = maxima_syntax(line)
    next
  }
  pending = ""
}

END { flush_pending() }
