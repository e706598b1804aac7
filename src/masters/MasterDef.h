#pragma once

#include <QString>
#include <QVector>
#include <utility>

namespace tamarack::masters {

// The coded masters kept through one browse window and one editor each: the five simple
// masters and the two rate-category catalogues.
enum class SimpleMaster { Buzai, Shikaku, Teate, Kojo, JBikou, KKubun, SKubun };

// Names of one simple master. Table and column names reach SQL text only from here.
struct MasterDef {
    SimpleMaster master;
    QString noun;         // "資機材": captions ("資機材登録", "資機材リスト"), headings and hints
    QString windowName;   // "F_buzai": the browse window; "_sub" the editor, "_list" the picker
    QString table;        // "T_BUZAI"
    QString keyField;     // "BUZAI_ID"
    QString codeField;    // "BUZAI_CD"; empty for the remark templates
    QString nameField;    // "BUZAI_NAME"; the text itself for the remark templates
    QString keyProcedure; // "STR_GET_BUZAI_ID"
    QString nameLabel;    // "資機材名": the name's label in messages
    QString listName;     // "CDS_BUZAI_LIST"
    QString rightsAction; // "A_M_BUZAI": the main-window action whose state grants editing
    QVector<std::pair<QString, QString>> displayFormats; // field, format for lists

    bool hasCode() const { return !codeField.isEmpty(); }
    bool hasLookupCopy() const { return master != SimpleMaster::JBikou; }
};

const MasterDef &masterDef(SimpleMaster master);
const QVector<SimpleMaster> &simpleMasters();

} // namespace tamarack::masters
