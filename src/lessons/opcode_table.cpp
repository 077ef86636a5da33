// The table of opcodes, indexed by opcode.
#include "lessons/opcode_table.h"

#include "lessons/opcode_routines.h"

// Maps each opcode of lesson byte code to its mnemonic, operand letters and routine, and answers
// two lookups over that map. A row's position is its opcode, so a row inserted or removed in the
// middle would renumber those after it and break the opcode constants in the header, such as 59
// for jump. Unused numbers keep a row with a null mnemonic, which both lookups treat as no opcode.
// To check a number, valid_opcode indexes the table directly, while opcode_named scans it to turn
// a name into a number.
const std::array<OpcodeEntry, OpcodeLimit> Opcodes = {{
    {nullptr, "", nullptr},  // 0
    {"arc", "iiiiiii", op_arc},  // 1
    {"graph-box", "rrrr", op_graph_box},  // 2
    {"graph-vline", "r", op_graph_vline},  // 3
    {"graph-axes", "b", op_graph_axes},  // 4
    {"paper", "i", op_paper},  // 5
    {"reject-beep", "", op_reject_beep},  // 6
    {"show-framed", "ne", op_show_framed},  // 7
    {nullptr, "", nullptr},  // 8
    {"calculator", "d", op_calculator},  // 9
    {nullptr, "", nullptr},  // 10
    {"assign-choice", "ece", op_assign_choice},  // 11
    {"erase-column", "i", op_erase_column},  // 12
    {"delete-defer", "d", op_delete_defer},  // 13
    {"erase-row", "i", op_erase_row},  // 14
    {"clear-subst", "e", op_clear_subst},  // 15
    {"erase-cell", "ii", op_erase_cell},  // 16
    {"clear-value", "e", op_clear_value},  // 17
    {nullptr, "", nullptr},  // 18
    {"fill-rect", "iiii", op_fill_rect},  // 19
    {nullptr, "", nullptr},  // 20
    {"complex-on", "", op_complex_on},  // 21
    {nullptr, "", nullptr},  // 22
    {"subtract", "ee", op_subtract},  // 23
    {"define-defer", "dd", op_define_defer},  // 24
    {"entries", "Tmj", op_entries},  // 25
    {"slide-block", "iiiiiiiii", op_slide_block},  // 26
    {"divide", "ee", op_divide},  // 27
    {"call", "nj", op_call},  // 28
    {"picture", "p", op_picture},  // 29
    {"table-header", "ieee", op_table_header},  // 30
    {"graph-ellipse", "rrrr", op_graph_ellipse},  // 31
    {nullptr, "", nullptr},  // 32
    {"call-entries", "T", op_call_entries},  // 33
    {"leave-viewport", "", op_leave_viewport},  // 34
    {"end-problems", "", op_end_problems},  // 35
    {"negexp-on", "", op_negexp_on},  // 36
    {"evaluate", "e", op_evaluate},  // 37
    {"power", "ee", op_power},  // 38
    {"feedback-paper", "i", op_feedback_paper},  // 39
    {"ink", "i", op_ink},  // 40
    {"feedback-ink", "i", op_feedback_ink},  // 41
    {"number-at", "rri", op_number_at},  // 42
    {"store-column", "iicr", op_store_column},  // 43
    {"store-row", "iicr", op_store_row},  // 44
    {"answer-rules", "a", op_answer_rules},  // 45
    {"feedback-box", "iiii", op_feedback_box},  // 46
    {nullptr, "", nullptr},  // 47
    {"graph-circle", "rrr", op_graph_circle},  // 48
    {"write-mode", "i", op_write_mode},  // 49
    {"to-marked-row", "i", op_to_marked_row},  // 50
    {"to-menu-item", "i", op_to_menu_item},  // 51
    {"to-cell", "ii", op_to_cell},  // 52
    {"graph-plot", "irri", op_graph_plot},  // 53
    {"graph-fill", "rr", op_graph_fill},  // 54
    {"compute", "rrrr", op_compute},  // 55
    {"add", "ee", op_add},  // 56
    {"enter-viewport", "", op_enter_viewport},  // 57
    {"input-at-cell", "ii", op_input_at_cell},  // 58
    {"jump", "j", op_jump},  // 59
    {"jump-if-nil", "j", op_jump_if_nil},  // 60
    {"graph-show", "rre", op_graph_show},  // 61
    {"number-width", "i", op_number_width},  // 62
    {nullptr, "", nullptr},  // 63
    {"calc-store", "ee", op_calc_store},  // 64
    {"line-to", "ii", op_line_to},  // 65
    {"graph-segment", "rrrr", op_graph_segment},  // 66
    {"graph-label", "brre", op_graph_label},  // 67
    {nullptr, "", nullptr},  // 68
    {"graph-range", "rrrr", op_graph_range},  // 69
    {"line-style", "i", op_line_style},  // 70
    {"deal", "TTTi", op_deal},  // 71
    {"mark-row", "i", op_mark_row},  // 72
    {"erase-from-row", "i", op_erase_from_row},  // 73
    {"menu", "", op_menu},  // 74
    {"forget-items", "", op_forget_items},  // 75
    {"item-here", "", op_item_here},  // 76
    {nullptr, "", nullptr},  // 77
    {nullptr, "", nullptr},  // 78
    {"tick-gap", "i", op_tick_gap},  // 79
    {"pen-to", "ii", op_pen_to},  // 80
    {"copy", "ee", op_copy},  // 81
    {"multiply", "ee", op_multiply},  // 82
    {"wait-enter", "", op_wait_enter},  // 83
    {"clear-screen", "", op_clear_screen},  // 84
    {"wait", "r", op_wait},  // 85
    {"clear-window", "", op_clear_window},  // 86
    {"graph-point", "rri", op_graph_point},  // 87
    {"score", "beeene", op_score},  // 88
    {"problems", "l", op_problems},  // 89
    {"graph-viewport", "iiii", op_graph_viewport},  // 90
    {"radout-off", "", op_radout_off},  // 91
    {"radout-on", "", op_radout_on},  // 92
    {"assign-random", "eee", op_assign_random},  // 93
    {"negexp-off", "", op_negexp_off},  // 94
    {"answer", "w", op_answer},  // 95
    {nullptr, "", nullptr},  // 96
    {"complex-off", "", op_complex_off},  // 97
    {nullptr, "", nullptr},  // 98
    {"cursor-by", "ii", op_cursor_by},  // 99
    {"restore-screen", "", op_restore_screen},  // 100
    {nullptr, "", nullptr},  // 101
    {"number-decimals", "i", op_number_decimals},  // 102
    {"line-by", "ii", op_line_by},  // 103
    {"pen-by", "ii", op_pen_by},  // 104
    {"cursor-to-pen", "", op_cursor_to_pen},  // 105
    {"return", "", nullptr},  // 106
    {"save-screen", "", op_save_screen},  // 107
    {"graph-line", "rrrr", op_graph_line},  // 108
    {"fill-area", "", op_fill_area},  // 109
    {"move-block", "iiiiii", op_move_block},  // 110
    {nullptr, "", nullptr},  // 111
    {"key-guide", "g", op_key_guide},  // 112
    {"set", "ee", op_set},  // 113
    {"print-column", "ii", op_print_column},  // 114
    {"print-row", "ii", op_print_row},  // 115
    {"freeze", "e", op_freeze},  // 116
    {"calc-e-window", "iiii", op_calc_e_window},  // 117
    {"left-margin", "i", op_left_margin},  // 118
    {"start-timer", "", op_start_timer},  // 119
    {"store-cell", "iiir", op_store_cell},  // 120
    {"cursor-home", "", op_cursor_home},  // 121
    {"cursor-to", "ii", op_cursor_to},  // 122
    {nullptr, "", nullptr},  // 123
    {"pen-to-cursor", "", op_pen_to_cursor},  // 124
    {"problem-entries", "T", op_problem_entries},  // 125
    {"calc-t-window", "iiii", op_calc_t_window},  // 126
    {"graph-guide", "bri", op_graph_guide},  // 127
    {"tree", "e", op_tree},  // 128
    {"reduce-off", "", op_reduce_off},  // 129
    {"reduce-on", "", op_reduce_on},  // 130
    {"bookmark", "", op_bookmark},  // 131
    {"show", "ne", op_show},  // 132
    {"graph-x-axis", "b", op_graph_x_axis},  // 133
    {"graph-y-axis", "b", op_graph_y_axis},  // 134
    {nullptr, "", nullptr},  // 135
    {"pages", "t", op_pages},  // 136
    {"line-width", "i", op_line_width},  // 137
    {"line", "iiii", op_line},  // 138
    {"wait-key", "", op_wait_key},  // 139
    {"calc-f-window", "iiii", op_calc_f_window},  // 140
}};

// The range tests must come first, because the array index itself is not checked: -1 and 141 are
// refused without touching the table. Opcode 8 is in range but its mnemonic is null, so it is
// refused too. The test looks at the mnemonic and not at the routine, which matters for 106:
// return has a name but a null routine, so it counts as valid, yet its run pointer cannot be
// called and has to be handled apart.
bool valid_opcode(int opcode) { return opcode >= 0 && opcode < OpcodeLimit && Opcodes[opcode].mnemonic != nullptr; }

// Tries the rows in rising opcode order and stops at the first match, so if two rows ever shared a
// mnemonic the later one could not be found by name. For "deal" it passes rows 0 to 70 and returns
// 71. An answer other than -1 also passes valid_opcode, since a match needs an index in range and
// a mnemonic that is not null.
int opcode_named(std::string_view mnemonic) {
  for (int opcode = 0; opcode < OpcodeLimit; ++opcode) {
    // The null test has to stand before the comparison, which makes a string_view from the pointer
    // and would read through null on rows such as 0 and 8. The whole text is compared, case
    // included: "jump" matches row 59 and not "jump-if-nil" in row 60.
    if (Opcodes[opcode].mnemonic && mnemonic == Opcodes[opcode].mnemonic) return opcode;
  }
  // -1 lies outside the table, so it cannot be confused with a real row; a caller has to test for
  // it before indexing Opcodes with the answer.
  return -1;
}
