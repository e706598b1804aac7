/*
 * Edits one row of a simple master in a dialog. The constructors give the row data set the table's
 * field definitions, with titles replaced by the form's labels, and build the form over that row.
 * openData opens the row by key and, for a new row, appends it, draws its key when the master has
 * no code, and prefills it from a copy source. commitRow runs the checks, writes back the trimmed
 * code and name and saves; numberCode fills the code field with the value A_MAX_CODENO returns.
 */
#include "masters/ui/SimpleMasterEditor.h"

#include "data/Provider.h"

#include "data/DMdb_m.h"
#include "data/Keys.h"
#include "data/Messages.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "masters/MasterOps.h"
#include "ui/Session.h"

#include <QLineEdit>

namespace tamarack::masters {

namespace {
// All reads, key draws and saves of the editor use the current session's business connection.
db::Connection &business()
{
    return ui::Session::current().dm.SQLC_DB;
}
} // namespace

SimpleMasterEditor::SimpleMasterEditor(SimpleMaster master, const QVector<ui::EditorField> &fields, QWidget *parent)
    : SimpleMasterEditor(master, ui::EditorForm{.sections = {{.fields = fields}}}, parent)
{
}

SimpleMasterEditor::SimpleMasterEditor(SimpleMaster master, const ui::EditorForm &form, QWidget *parent)
    : ui::EditorDialog(masterDef(master).windowName + QStringLiteral("_sub"), masterDef(master).noun + QStringLiteral("登録"), parent),
      m_def(masterDef(master)),
      m_row(QStringLiteral("CDS_") + masterDef(master).table.mid(2))
{
    // Messages about a field name it by its label.
    QVector<data::FieldDef> defs = tableFields(business(), m_def, false);
    // A field with several non-empty labels on the form takes the last one; fields not on the form
    // keep their own title.
    for (data::FieldDef &d : defs)
        for (const ui::EditorSection &section : form.sections)
            for (const ui::EditorField &f : section.fields)
                if (f.field == d.name && !f.label.isEmpty())
                    d.title = f.label;
    m_row.setFieldDefs(defs);
    buildForm(m_row, form);
    setCodeField(m_def.codeField);
}

QVector<ui::EditorField> SimpleMasterEditor::codeAndName(SimpleMaster master)
{
    const MasterDef &d = masterDef(master);
    return {
        {.field = d.codeField, .label = QStringLiteral("コードNo"), .kind = ui::EditKind::Code, .ime = ui::ImeMode::Closed,
         .hint = QStringLiteral("この%1のコード番号を入力します。　[F4]キーで自動採番します。").arg(d.noun),
         .objectName = QStringLiteral("DBE_CD"), .width = 80},
        {.field = d.nameField, .label = d.nameLabel, .ime = ui::ImeMode::Open, .objectName = QStringLiteral("DBE_NAME")},
    };
}

ui::EditorField SimpleMasterEditor::remark()
{
    return {.field = QStringLiteral("BIKOU"), .label = QStringLiteral("備考"), .ime = ui::ImeMode::Open,
            .objectName = QStringLiteral("DBEdit1")};
}

QString SimpleMasterEditor::rowKey()
{
    // Empty when the row is not open or holds no record, for example before openData has run.
    return m_row.isOpen() && !m_row.isEmpty() ? m_row.field(m_def.keyField).asText() : QString();
}

void SimpleMasterEditor::openData()
{
    // The row is opened by key even in insert mode; the new record is then appended to it.
    openRow(business(), m_def, m_row, key());
    if (!insertMode())
        return;
    m_row.append();
    // Drawing the key here means rowKey already returns it when commitRow hands it to remarkCheck.
    if (!m_def.hasCode())
        m_row.field(m_def.keyField).setValue(Value(drawKey(business(), m_def.keyProcedure)));
    if (m_copySource && !m_copySource->isEmpty()) {
        // Only the name and what copyColumns sets are taken from the source; a source with no row
        // leaves the new row blank.
        m_row.field(m_def.nameField).setValue(Value(m_copySource->field(m_def.nameField).asText() + QStringLiteral(" (コピー)")));
        copyColumns(*m_copySource);
    }
}

bool SimpleMasterEditor::commitRow()
{
    ui::MessageService &msg = ui::messages();
    db::Connection &c = business();
    if (!readyToSave())
        return false;
    try {
        // For coded masters the key is drawn here, before any check, on each save attempt of a new
        // row.
        if (insertMode() && m_def.hasCode())
            m_row.field(m_def.keyField).setValue(Value(drawKey(c, m_def.keyProcedure)));
        // The name is checked trimmed, so "  A " is checked as "A"; it is written back only after
        // all checks have passed.
        const QString name = m_row.field(m_def.nameField).asText().trimmed();
        std::optional<Refusal> refusal;
        if (m_def.hasCode()) {
            const QString code = m_row.field(m_def.codeField).asText().trimmed();
            refusal = Error_Chk(c, m_def, code, name, openingCode());
            if (!refusal)
                m_row.field(m_def.codeField).setIfChanged(Value(code));
        } else {
            // Masters without a code check the name through remarkCheck, with the row's own key
            // passed along.
            refusal = remarkCheck(c, name, rowKey());
        }
        if (!refusal)
            refusal = rowRefusal();
        if (refusal) {
            msg.warning(refusal->message);
            focusField(refusal->field);
            return false;
        }
        m_row.field(m_def.nameField).setIfChanged(Value(name));
    } catch (const db::DbError &e) {
        // A database error raised during the key draw or the checks becomes a save-error message
        // and the commit returns false.
        msg.error(messages::saveError() + QStringLiteral("\r\n\r\n") + db::failureExplanation(e, {}));
        return false;
    }
    QString error;
    // saveRow reports its failure through error, which is shown as is.
    if (!saveRow(c, m_def, m_row, &error)) {
        msg.error(error);
        return false;
    }
    return true;
}

void SimpleMasterEditor::numberCode(const QString &field)
{
    // The numbering key is honoured only on the code field.
    if (field != m_def.codeField)
        return;
    // When A_MAX_CODENO returns no code, the row is left untouched.
    const auto code = A_MAX_CODENO(business(), m_def, rowKey(), ui::messages());
    if (!code)
        return;
    m_row.edit();
    m_row.field(m_def.codeField).setValue(Value(*code));
    if (auto *edit = qobject_cast<QLineEdit *>(control(field))) {
        edit->setFocus();
        edit->deselect();
        // With the selection cleared and the cursor at the end, the next keystroke appends to the
        // drawn code instead of replacing it.
        edit->setCursorPosition(int(edit->text().size()));
    }
}

} // namespace tamarack::masters
