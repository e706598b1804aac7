/*
 * Picks a date with a QCalendarWidget in the Japanese locale: weeks start on Sunday, the system
 * date is marked, Sundays are red and Saturdays blue. A double click or Enter on a day, or OK,
 * accepts; キャンセル rejects. The position is read from the window settings in the constructor and
 * written back in done(), on every close. pick() builds a stack instance, sets the start date and
 * runs it modally. It returns the selection only when the dialog was accepted.
 */
#include "ui/CalendarDialog.h"

#include "data/settings/WindowSettings.h"
#include "ui/Session.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {
// Today, or the first day of the example month in sample mode.
QDate sessionToday()
{
    // Falls back to the system date when no session exists, so the picker works without one.
    return tamarack::ui::Session::exists() ? tamarack::ui::Session::current().today() : QDate::currentDate();
}
} // namespace

namespace tamarack::ui {

namespace {
// Object name and the settings key under which Left and Top are kept.
const QString kWindowName = QStringLiteral("F_calendar");
}

TF_calendar::TF_calendar(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("カレンダー"));
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar1"));
    m_calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);
    QTextCharFormat today;
    today.setFontWeight(QFont::Bold);
    today.setBackground(QColor(0xFF, 0xE8, 0xD1));
    today.setForeground(QColor(0xC0, 0x00, 0x00));
    // The marked day is the system date; the initial selection instead comes from sessionToday().
    m_calendar->setDateTextFormat(QDate::currentDate(), today);
    QTextCharFormat sunday;
    sunday.setForeground(Qt::red);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday;
    saturday.setForeground(Qt::blue);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, saturday);
    // activated fires on a double click or Enter on a day, accepting with that day selected.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("B_OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("B_CANCEL"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addLayout(buttons);
    // Fixed size: the dialog takes the size of the calendar and buttons and cannot be resized, so
    // only the position is stored.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The second arguments are the settings' default coordinates, passed alongside each key.
    const settings::WindowSettings place(kWindowName);
    move(place.integer(QStringLiteral("Left"), settings::WindowSettings::kDefaultLeft),
         place.integer(QStringLiteral("Top"), settings::WindowSettings::kDefaultTop));
    // An invalid date makes setDate select sessionToday(), so a dialog built without pick() still
    // starts on a date.
    setDate(QDate());
}

void TF_calendar::setDate(const QDate &date)
{
    // Any invalid date, including a default-constructed QDate, selects today.
    m_calendar->setSelectedDate(date.isValid() ? date : sessionToday());
}

QDate TF_calendar::date() const
{
    // Always the current selection; it is a choice only when the dialog was accepted, which pick()
    // checks.
    return m_calendar->selectedDate();
}

void TF_calendar::done(int result)
{
    const settings::WindowSettings place(kWindowName);
    // Written on every close, accepted or cancelled alike.
    place.setInteger(QStringLiteral("Top"), pos().y());
    place.setInteger(QStringLiteral("Left"), pos().x());
    QDialog::done(result);
}

std::optional<QDate> TF_calendar::pick(const QString &caption, const QDate &initial, QWidget *parent)
{
    TF_calendar dialog(parent);
    // An empty caption keeps the title カレンダー.
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.setDate(initial);
    // Any result other than Accepted (キャンセル, Esc, closing the window) gives std::nullopt.
    if (execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.date();
}

} // namespace tamarack::ui
