#pragma once

class QApplication;
class Tfrm_SecondMain;

// The program start of Twinview: the one window (no setting is read first).
Tfrm_SecondMain *CreateTwinviewForm();

// Creates the window, shows it and runs the event loop; 0 at the end.
int RunTwinview(QApplication &app);
