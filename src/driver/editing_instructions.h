// The two pages of user-list editing instructions: shown by the HELP key
// while signing on and in the teacher's screens, and to a student who must
// make room in a full list.
#pragma once

// Shows page 1 until Enter, then page 2; Enter there ends, any other key
// (BACK hands its code back while signing on) shows page 1 again. The key
// mask and the screen the pages covered are put back afterwards, so that
// an editor page or a name being typed is there again.
void show_editing_instructions();
