#include "ui/Session.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QUrl>
#include <stdexcept>

namespace tamarack::ui {

namespace {
Session *g_current = nullptr;

// Handing a file to the desktop's opener succeeds even when nothing installed can show its
// type (the opener fails later, unseen); where the desktop can be asked, ask first.
bool desktopCanOpen(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true; // the opener itself will tell
    QProcess p;
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return true;
    }
    const bool answered = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return !answered || !p.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}
} // namespace

QString defaultSuffixOf(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

Session::Session(settings::Config &config_, data::DM_db_m &dm_, data::DM_db_lookup &lookup_, QObject *parent)
    : QObject(parent), config(config_), dm(dm_), lookup(lookup_)
{
    actionEnabled = [](const QString &) { return true; };
    modalRunner = [](QDialog &d) { return d.exec(); };
    saveFileName = [](const QString &title, const QString &filter, const QString &suggested) {
        QFileDialog dialog(nullptr, title, suggested, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets the filter's before the overwrite
        // question, so the file asked about is the file written.
        dialog.setDefaultSuffix(defaultSuffixOf(filter));
        if (!suggested.isEmpty())
            dialog.selectFile(suggested);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst()
                                                                                      : QString();
    };
    openFileName = [](const QString &title, const QString &filter, const QString &folder) {
        return QFileDialog::getOpenFileName(nullptr, title, folder, filter);
    };
    openDocument = [](const QString &path) {
        return desktopCanOpen(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    g_current = this;
}

Session::~Session()
{
    // Modules parented to the session go before the data modules they reference.
    qDeleteAll(children());
    if (g_current == this)
        g_current = nullptr;
}

Session &Session::current()
{
    if (!g_current)
        throw std::logic_error("no ui::Session");
    return *g_current;
}

bool Session::exists()
{
    return g_current != nullptr;
}

MessageService &Session::messages()
{
    return m_messages ? *m_messages : m_boxes;
}

void Session::setMessages(MessageService *service)
{
    m_messages = service;
}

QDate Session::today() const
{
    return sampleMode ? QDate(2013, 7, 1) : QDate::currentDate();
}

int execModal(QDialog &dialog)
{
    return Session::current().modalRunner(dialog);
}

} // namespace tamarack::ui
