#pragma once
// The lookup tests' database: the library's data module on this binary's
// database and a small bank table of the session.
#include "framework/U_Datamodule_Library.h"
#include "platform/app/Application.h"
#include "platform/ui/Dialogs.h"

#include "Screenshot.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <libpq-fe.h>

struct LookupFixture : ::testing::Test {
    PGconn* conn = nullptr;
    TDataModule_Library* dm = nullptr;
    ScriptedDialogs dialogs;
    void SetUp() override;
    void TearDown() override;
};
