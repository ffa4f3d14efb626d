#pragma once

class PatronviewForm;
class QApplication;

// The program start of Patronview: [FormSetting] ScreenSize of the program
// folder's Setting.ini (default 1) chooses the window: 1 the 1920x1080
// layout (frm_custom1080), 2 the 1280x720 layout (frm_custom720). Any other
// value makes no window; the program then ends at once.
PatronviewForm *CreatePatronviewForm();

// Creates the window, shows it and runs the event loop; 0 at the end.
int RunPatronview(QApplication &app);
