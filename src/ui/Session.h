#pragma once

#include "ui/MessageService.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class QDialog;

namespace tamarack::settings { class Config; }
namespace tamarack::data { class DM_db_m; class DM_db_lookup; }

namespace tamarack::ui {

// What every window reaches for: the configuration, the data modules, the message
// service and the few seams through which GUI tests script the modal parts.
// The shell creates one for the run after the data modules; tests create one per case.
// Data modules of the subsystems that live for the run may be parented to it.
class Session : public QObject {
    Q_OBJECT
public:
    Session(settings::Config &config, data::DM_db_m &dm, data::DM_db_lookup &lookup, QObject *parent = nullptr);
    ~Session() override;

    static Session &current(); // the live session; there must be one
    static bool exists();

    settings::Config &config;
    data::DM_db_m &dm;
    data::DM_db_lookup &lookup;

    MessageService &messages();
    void setMessages(MessageService *service); // nullptr: message boxes again

    // Whether a main-window action is enabled ("A_M_BUZAI"). Pickers refuse their edits
    // while their master's action is disabled. The shell installs its query; default: yes.
    std::function<bool(const QString &action)> actionEnabled;

    // Sample mode (the July 2013 example data): windows that default a date to today
    // take 2013-07-01 instead, so the example month is what they show.
    bool sampleMode = false;
    QDate today() const;

    // True while background work owns the business connection (backup, restore): idle
    // ticks such as the keep-alive leave it alone.
    bool connectionBusy = false;

    // Runs a modal dialog: exec() unless a GUI test scripts it.
    std::function<int(QDialog &)> modalRunner;
    // The save-file dialog; returns the chosen path, empty when cancelled.
    std::function<QString(const QString &title, const QString &filter, const QString &suggestedName)> saveFileName;
    // The open-file dialog; returns the chosen path, empty when cancelled.
    std::function<QString(const QString &title, const QString &filter, const QString &folder)> openFileName;
    // Opens a written file with the desktop's application for its type.
    std::function<bool(const QString &path)> openDocument;
    // Opens the postal-code update window (郵便番号辞書更新); unset where there is none.
    std::function<void()> openZipUpdate;
    // The empty postal dictionary was offered for update in this run (asked once).
    bool zipUpdateOffered = false;

private:
    BoxMessages m_boxes;
    MessageService *m_messages = nullptr;
};

// The extension of a file-dialog filter's first pattern: "txt" of "テキストファイル (*.txt)".
QString defaultSuffixOf(const QString &filter);

inline MessageService &messages() { return Session::current().messages(); }
int execModal(QDialog &dialog);

} // namespace tamarack::ui
