// The entry of velmar-author, the authoring tool of lesson data files.
#include "author/subcommands.h"

int main(int argc, char** argv) { return run_author(argc, argv); }
