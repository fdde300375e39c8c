#pragma once
// The shared data module: the library's one database connection Database1
// ("Data_Base"), on which every query of the library runs, and the component
// suite's translation table.
#include "platform/db/Database.h"

#include <QHash>
#include <QObject>
#include <QString>

class TDataModule_Library : public QObject {
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    TDatabase* Database1;

    // Makes the company the session's current company.
    void SetEmpresa(double CodigoEmpresa);

    // Texts of the component suite from "traducaodevexpress.ini" beside the
    // host program (empty when there is no such file); loading them hands
    // them to the suite's controls (platform/ui/Localizer.h).
    const QHash<QString, QString>& LocalizerTexts() const { return localizerTexts_; }
    bool LocalizerActive() const { return localizerActive_; }
    QString LocalizerLanguage() const { return localizerLanguage_; }

    // Loads the translation file from a folder (the host program's folder at creation).
    void LoadLocalizer(const QString& folder);

private:
    void DataModuleCreate();
    void Database1AfterConnect(TDatabase* Sender);

    QHash<QString, QString> localizerTexts_;
    bool localizerActive_ = false;
    QString localizerLanguage_;
};

extern TDataModule_Library* DataModule_Library;
