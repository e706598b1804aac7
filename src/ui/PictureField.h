#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tamarack::data { class DataSet; }

namespace tamarack::ui {

// A photograph kept in a BLOB field of the row: shown scaled to fit, read from a file with
// "読込", removed with "クリア". A file is refused, saying why, when it is no picture or is
// too large to keep in a row; the field is then left as it was.
class PictureField : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 MaxBytes = 2 * 1024 * 1024;
    static constexpr int MaxSide = 6000; // pixels; larger pictures would swell every read of the row

    PictureField(data::DataSet &row, const QString &field, QWidget *parent = nullptr);

    // Stores the picture of the file; false with the reason when it is refused.
    bool loadFile(const QString &path, QString *why);
    void clear();
    bool hasPicture() const;
    QPushButton *loadButton() const { return m_load; }
    QPushButton *clearButton() const { return m_clear; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void show();
    void chooseFile();

    QPointer<data::DataSet> m_row;
    QString m_field;
    QLabel *m_picture;
    QPushButton *m_load;
    QPushButton *m_clear;
};

} // namespace tamarack::ui
