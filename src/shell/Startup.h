#pragma once

#include <QStringList>
#include <memory>

class QWidget;

namespace tamarack::shell {

class Shell;
class TF_main;

// The start-up of the desktop program in its fixed order: settings with their defaults,
// main window placement, the data modules, the database files a fresh installation lacks,
// the connections, the schema upgrade and the lookup copies; the main window's first
// activation then runs the data selection, the password and the first window.
// Returns the main window (not yet shown); the shell must outlive it.
std::unique_ptr<TF_main> startMainWindow(Shell &shell);

// Wires the main window's actions to their dialogs and business windows.
void wireMainWindow(TF_main &main);

// The data-selection dialog's work: close the business connection, open the chosen data,
// upgrade it and load the lookup copies.
void runDataSelection(TF_main &main);
bool runPasswordCheck(TF_main &main);
// 郵便番号辞書更新: the single window, shown (above a modal editor when asked from one).
void showZipUpdate(TF_main &main);

} // namespace tamarack::shell
