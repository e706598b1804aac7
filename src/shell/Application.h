#pragma once

class QApplication;

namespace tamarack::shell {

// What the desktop program sets up once, before its first window: the names its settings
// live under, the Japanese locale (dates as yyyy/mm/dd), Qt's own Japanese texts (file
// dialogs, standard buttons, context menus) and the program's icon for every window.
// No display name is set: window titles then read "Tamarack - [資機材]" without the
// application name appended a second time.
void setUpApplication(QApplication &app);

} // namespace tamarack::shell
