#pragma once

#include <QString>

namespace tamarack::ui { class Session; }

namespace tamarack::shell {

// The user manual beside the program (a program file: TAMARACK_HOME does not move it).
QString manualFile();

// ヘルプ → マニュアル: opens the manual with the desktop's PDF viewer; says so, naming the
// file, when the file is missing or no viewer could take it.
void openManual(ui::Session &session);

} // namespace tamarack::shell
