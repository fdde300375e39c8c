#include "framework/U_Datamodule_Library.h"

#include "framework/LibrarySettings.h"
#include "platform/app/Cp1252.h"
#include "platform/db/Query.h"
#include "platform/ui/Localizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = new TDatabase(this);
    Database1->SetDatabaseName(QStringLiteral("Data_Base"));
    Database1->setObjectName(QStringLiteral("Database1"));
    // Parameters used only when the database opens a connection of its own;
    // the deployment settings supply the server, user and password.
    const LibrarySettings s = LibrarySettings::load();
    QStringList p = {
        QStringLiteral("SERVER NAME=") + s.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + s.userName,
        QStringLiteral("PASSWORD=") + s.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
    Database1->SetParamsText(p.join(u'\n'));
    Database1->AfterConnect = [this](TDatabase* db) { Database1AfterConnect(db); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // An adopted handle is released, never closed: the host's session stays open.
    Database1->SetHandle(nullptr);
    // Finalizing the suite: its controls go back to their built-in texts.
    if (localizerActive_)
        cxSetResourceStrings({});
}

void TDataModule_Library::DataModuleCreate()
{
    LoadLocalizer(QCoreApplication::applicationDirPath());
}

void TDataModule_Library::LoadLocalizer(const QString& folder)
{
    localizerTexts_.clear();
    localizerActive_ = false;
    localizerLanguage_.clear();
    // Without a file the suite's controls keep their built-in texts.
    cxSetResourceStrings({});
    QFile f(folder + QStringLiteral("/traducaodevexpress.ini"));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    // Written by Windows tools the file is usually in the ANSI code page;
    // UTF-8 is taken as such.
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString conteudo = utf8(bytes);
    if (utf8.hasError())
        conteudo = fromCp1252(bytes);
    // An INI file: one section per language, NAME=text lines. Language index 1
    // (the second section), limited to the languages present.
    QList<QString> sections;
    QList<QHash<QString, QString>> texts;
    for (QStringView bruta : QStringView(conteudo).split(u'\n')) {
        const QString line = bruta.trimmed().toString();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections << line.mid(1, line.size() - 2);
            texts.append(QHash<QString, QString>());
            continue;
        }
        int eq = int(line.indexOf(u'='));
        if (eq <= 0 || texts.isEmpty())
            continue;
        texts.last().insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    if (sections.isEmpty())
        return;
    qsizetype index = qMin<qsizetype>(1, sections.size() - 1);
    localizerLanguage_ = sections[index];
    localizerTexts_ = texts[index];
    localizerActive_ = true;
    cxSetResourceStrings(localizerTexts_);
}

void TDataModule_Library::Database1AfterConnect(TDatabase* Sender)
{
    TQuery q;
    q.SetDatabase(Sender);
    // The role's password is a deployment setting; the server enables a role
    // granted to the session without one, so it only has to be configured.
    q.SQL().Add(QStringLiteral("SET ROLE zorva_user"));
    q.ExecSQL();
    q.SQL().Clear();
    q.SQL().Add(QStringLiteral("SELECT zorva.set_nls_parameters()"));
    q.ExecSQL();
    q.SQL().Clear();
    q.SQL().Add(QStringLiteral("SELECT zorva.pkg_zorva__set_empresa(:empresa)"));
    bool ok = false;
    double empresa = Sender->Params().Values(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok)
        empresa = 1;
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(empresa);
    q.ExecSQL();
}

void TDataModule_Library::SetEmpresa(double CodigoEmpresa)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().Add(QStringLiteral("SELECT zorva.pkg_zorva__set_empresa(:empresa)"));
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(CodigoEmpresa);
    q.ExecSQL();
}
