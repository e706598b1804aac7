/*
 * Shows one picture field of a data set row as a scaled image with load and clear buttons, and
 * writes new pictures back into that field. The widget redraws from the field whenever the current
 * row, the whole row set or that field changes, and on every resize. Loading checks a chosen file
 * step by step and stores its bytes, and clearing empties the field; both put the row into edit
 * mode.
 */
#include "ui/PictureField.h"

#include "data/dataset/DataSet.h"
#include "ui/Guarded.h"
#include "ui/MessageService.h"
#include "ui/Session.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::ui {

PictureField::PictureField(data::DataSet &row, const QString &field, QWidget *parent)
    : QWidget(parent), m_row(&row), m_field(field), m_picture(new QLabel(this)),
      m_load(new QPushButton(QStringLiteral("読込"), this)), m_clear(new QPushButton(QStringLiteral("クリア"), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_picture->setObjectName(QStringLiteral("IMG_") + field);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(120, 150);
    // The ignored size policy keeps the label's size from following the pixmap, so the picture is
    // scaled to the label and not the other way round.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    column->addWidget(m_picture, 1);
    auto *buttons = new QHBoxLayout;
    m_load->setObjectName(QStringLiteral("B_LOAD_") + field);
    m_clear->setObjectName(QStringLiteral("B_CLEAR_") + field);
    m_load->setToolTip(QStringLiteral("写真をファイルから読み込みます。"));
    m_clear->setToolTip(QStringLiteral("写真を消去します。"));
    for (QPushButton *b : {m_load, m_clear}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(m_load, &QPushButton::clicked, this, [this] { guarded([this] { chooseFile(); }); });
    connect(m_clear, &QPushButton::clicked, this, [this] { guarded([this] { clear(); }); });
    connect(&row, &data::DataSet::currentRowChanged, this, &PictureField::show);
    connect(&row, &data::DataSet::rowsReset, this, &PictureField::show);
    // Only changes to this widget's own field redraw it.
    connect(&row, &data::DataSet::fieldChanged, this, [this](int index) {
        if (m_row && index == m_row->fieldIndex(m_field))
            show();
    });
    show();
}

bool PictureField::hasPicture() const
{
    return m_row && m_row->isOpen() && !m_row->isEmpty() && !m_row->field(m_field).asBytes().isEmpty();
}

bool PictureField::loadFile(const QString &path, QString *why)
{
    // Stores the message when the caller asked for one and returns false, so each check can end in
    // a single return.
    const auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("ファイルを開けません。\r\n%1").arg(QFileInfo(path).fileName()));
    // Checked before the file is read. Example: a file of 1,536,000 bytes is reported as 1500KB,
    // by integer division by 1024.
    if (file.size() > MaxBytes)
        return refuse(QStringLiteral("写真のファイルが大きすぎます（%1KB）。\r\n%2KB以下のファイルを選択してください。")
                          .arg(file.size() / 1024)
                          .arg(MaxBytes / 1024));
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader takes the size from the image header, before any full decode.
    const QSize size = reader.size();
    if (!reader.canRead() || reader.format().isEmpty())
        return refuse(QStringLiteral("画像ファイルではないため読み込めません。\r\n%1").arg(QFileInfo(path).fileName()));
    // An unknown size skips this check; the full read below still has to succeed.
    if (size.isValid() && (size.width() > MaxSide || size.height() > MaxSide))
        return refuse(QStringLiteral("写真の大きさが大きすぎます（%1×%2ピクセル）。\r\n縦横%3ピクセル以下の画像を選択してください。")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(MaxSide));
    if (reader.read().isNull())
        return refuse(QStringLiteral("画像ファイルが壊れているため読み込めません。\r\n%1").arg(QFileInfo(path).fileName()));
    m_row->edit();
    // The file's own bytes are stored as they are, without re-encoding.
    m_row->field(m_field).setValue(Value(bytes));
    return true;
}

void PictureField::clear()
{
    // No picture means no change, so the row is not put into edit mode.
    if (!hasPicture())
        return;
    m_row->edit();
    m_row->field(m_field).clear();
}

void PictureField::chooseFile()
{
    Session &s = Session::current();
    // Without a file-dialog callback on the session, no file is chosen.
    const QString path = s.openFileName ? s.openFileName(QStringLiteral("写真の読込"),
                                                         QStringLiteral("画像 (*.jpg *.jpeg *.png *.bmp *.gif)"), QString())
                                        : QString();
    if (path.isEmpty())
        return;
    QString why;
    // Every refusal from loadFile becomes a warning that gives its reason.
    if (!loadFile(path, &why))
        s.messages().warning(why);
}

void PictureField::show()
{
    QPixmap pixmap;
    if (hasPicture())
        pixmap.loadFromData(m_row->field(m_field).asBytes());
    // Clear is enabled only when the stored bytes decode to an image, not merely when the field is
    // non-empty.
    m_clear->setEnabled(!pixmap.isNull());
    if (pixmap.isNull()) {
        m_picture->setPixmap({});
        m_picture->setText(QStringLiteral("写真なし"));
        return;
    }
    // Scaled to the label's current size with the aspect ratio kept; resizeEvent calls this again
    // after each resize.
    m_picture->setPixmap(pixmap.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PictureField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    show();
}

} // namespace tamarack::ui
