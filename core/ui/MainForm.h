#pragma once

class QWidget;

// The application's main form: the window the program's message box centres
// over. The main program sets it when its main window is created; while
// there is none (during the start-up load) the box centres on the screen.
void setApplicationMainForm(QWidget *form);
QWidget *applicationMainForm();
