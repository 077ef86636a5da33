// The entry of velmar-log, the class-log reports for teachers.
#include "log/log_program.h"

int main(int argc, char** argv) { return run_velmar_log(argc, argv); }
