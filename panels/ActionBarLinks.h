#pragma once

#include <functional>

// The routines of other units that the action bar's buttons start. Each unit
// links its own entry when it is built into the program (the main program's
// link step, a test's stand-ins); a button whose routine is not linked stays
// disabled.
struct TActionBarLinks
{
    // The label print of the selected prescription ("라벨출력").
    std::function<void()> PrintLabels;
    // The scanned prescription image's viewer ("처방전이미지").
    std::function<void()> FormOpen_ImageView;
};

extern TActionBarLinks ActionBarLinks;
