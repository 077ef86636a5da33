// The routines of the opcodes, one each, grouped by the file that holds
// them. Each reads its operands from the code stream in the order the
// opcode table gives, even when it then does nothing, so that the code
// stays aligned; `window` is the drawing window of the run.
#pragma once

#include "screen/windows.h"

// ---- drawing_opcodes.cpp: the window's state, lines, blocks, forms ----------------
void op_paper(Window& window);
void op_ink(Window& window);
void op_write_mode(Window& window);
void op_line_style(Window& window);
void op_line_width(Window& window);
void op_left_margin(Window& window);
void op_pen_to(Window& window);
void op_pen_by(Window& window);
void op_pen_to_cursor(Window& window);
void op_cursor_to_pen(Window& window);
void op_cursor_home(Window& window);
void op_cursor_to(Window& window);
void op_cursor_by(Window& window);
void op_line_to(Window& window);
void op_line_by(Window& window);
void op_line(Window& window);
void op_fill_rect(Window& window);
void op_clear_screen(Window& window);
void op_clear_window(Window& window);
void op_fill_area(Window& window);
void op_erase_from_row(Window& window);
void op_mark_row(Window& window);
void op_to_marked_row(Window& window);
void op_arc(Window& window);
void op_move_block(Window& window);
void op_slide_block(Window& window);
void op_show(Window& window);
void op_show_framed(Window& window);
void op_tree(Window& window);
void op_picture(Window& window);
void op_save_screen(Window& window);
void op_restore_screen(Window& window);

// ---- graph_opcodes.cpp: the graph viewport and range, graphs -----------------------
void op_graph_viewport(Window& window);
void op_graph_range(Window& window);
void op_tick_gap(Window& window);
void op_enter_viewport(Window& window);
void op_leave_viewport(Window& window);
void op_number_at(Window& window);
void op_graph_show(Window& window);
void op_graph_box(Window& window);
void op_graph_vline(Window& window);
void op_graph_guide(Window& window);
void op_graph_axes(Window& window);
void op_graph_x_axis(Window& window);
void op_graph_y_axis(Window& window);
void op_graph_ellipse(Window& window);
void op_graph_circle(Window& window);
void op_graph_plot(Window& window);
void op_graph_fill(Window& window);
void op_graph_segment(Window& window);
void op_graph_line(Window& window);
void op_graph_label(Window& window);
void op_graph_point(Window& window);

// ---- table_opcodes.cpp: the value tables and the number format --------------------
void op_store_column(Window& window);
void op_store_row(Window& window);
void op_store_cell(Window& window);
void op_table_header(Window& window);
void op_erase_column(Window& window);
void op_erase_row(Window& window);
void op_erase_cell(Window& window);
void op_to_cell(Window& window);
void op_input_at_cell(Window& window);
void op_print_column(Window& window);
void op_print_row(Window& window);
void op_number_width(Window& window);
void op_number_decimals(Window& window);

// ---- variable_opcodes.cpp: lesson variables and modes ------------------------------
void op_set(Window& window);
void op_copy(Window& window);
void op_freeze(Window& window);
void op_add(Window& window);
void op_subtract(Window& window);
void op_multiply(Window& window);
void op_divide(Window& window);
void op_power(Window& window);
void op_assign_random(Window& window);
void op_assign_choice(Window& window);
void op_clear_subst(Window& window);
void op_clear_value(Window& window);
void op_calc_store(Window& window);
void op_complex_on(Window& window);
void op_complex_off(Window& window);
void op_negexp_on(Window& window);
void op_negexp_off(Window& window);
void op_radout_on(Window& window);
void op_radout_off(Window& window);
void op_reduce_on(Window& window);
void op_reduce_off(Window& window);

// ---- calculator_opcodes.cpp: the calculator, its windows, defers -------------------
void op_calculator(Window& window);
void op_delete_defer(Window& window);
void op_define_defer(Window& window);
void op_calc_e_window(Window& window);
void op_calc_t_window(Window& window);
void op_calc_f_window(Window& window);

// ---- key_opcodes.cpp: keys, waits and menus ----------------------------------------
void op_reject_beep(Window& window);
void op_wait_enter(Window& window);
void op_wait(Window& window);
void op_wait_key(Window& window);
void op_key_guide(Window& window);
void op_menu(Window& window);
void op_forget_items(Window& window);
void op_item_here(Window& window);
void op_to_menu_item(Window& window);

// ---- control_opcodes.cpp: calls, jumps, tables, the deal, feedback, hooks ---------
void op_call(Window& window);
void op_call_entries(Window& window);
void op_entries(Window& window);
void op_problem_entries(Window& window);
void op_answer_rules(Window& window);
void op_jump(Window& window);
void op_jump_if_nil(Window& window);
void op_evaluate(Window& window);
void op_compute(Window& window);
void op_end_problems(Window& window);
void op_start_timer(Window& window);
void op_bookmark(Window& window);
void op_score(Window& window);
void op_feedback_box(Window& window);
void op_feedback_ink(Window& window);
void op_feedback_paper(Window& window);
void op_deal(Window& window);

// ---- page_sequence.cpp, problem_loop.cpp, answer_loop.cpp --------------------------
void op_pages(Window& window);
void op_problems(Window& window);
void op_answer(Window& window);
