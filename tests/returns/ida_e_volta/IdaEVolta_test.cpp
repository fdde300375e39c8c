// A Banco do Brasil remittance written from the sample batch comes back as the
// bank's return: every detail keeps the item number the writer put in it, the
// bank adds its occurrence codes, its payment date and amount, and the reader
// puts each line onto the item, title and payment part it was written from.
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/TF_Processar_Retorno.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>

#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

std::string lerArquivo(const std::string& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

QString valor(PGconn* c, const QString& sql)
{
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const QString v = PQntuples(r) && !PQgetisnull(r, 0, 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

// The remittance of sample batch 1, as the remittance run writes it.
QStringList remessaDoLote1(PGconn* conn, const QString& diretorio)
{
    testdb::exec(conn, ("UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '"
                        + diretorio + "/'").toStdString());
    envio_banco_host::BancoHost banco(conn);
    TF_Enviar_Pagamento_Banco envio(&banco.db);
    TF_Enviar_Pagamento_Banco_Senha senha;
    envio.Q_Pagamento->Open();
    EXPECT_TRUE(envio.Q_Pagamento->Locate(QStringLiteral("SEQUENCIAL_PAGAMENTO"), Variant::fromValue<qlonglong>(1)));
    envio.Q_Parametro->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetValue(envio.Q_Pagamento->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))->Value());
    envio.Q_Parametro->Open();
    TServicosRemessa servicos = ServicosRemessaPadrao();
    servicos.Agora = [] { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)); };
    TEscritorBrasil escritor;
    TExecucaoRemessa(envio, senha, escritor, servicos).Executa();

    const QStringList arquivos = QDir(diretorio).entryList(QDir::Files);
    EXPECT_EQ(arquivos.size(), 1);
    QFile f(QDir(diretorio).filePath(arquivos.value(0)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString em(QString linha, int coluna, const QString& texto) { return linha.replace(coluna - 1, texto.size(), texto); }

// The item number the writer put into a payment detail; empty for the other records.
QString itemDoDetalhe(const QString& linha)
{
    if (linha.mid(7, 1) != u"3")
        return QString();
    switch (linha.at(13).toLatin1()) {
    case 'A': return linha.mid(73, 20).trimmed();
    case 'J': return linha.mid(14, 1) == u" " && linha.mid(17, 2) == u"52" ? QString() : linha.mid(182, 20).trimmed();
    case 'O': return linha.mid(122, 20).trimmed();
    case 'N': return linha.mid(17, 20).trimmed();
    default: return QString();
    }
}

// The bank's answer to a detail: its occurrence codes, and in segment A the
// payment date and amount it effected (J, O and N carry them already).
QString retornoDoDetalhe(QString linha, const QString& ocorrencias)
{
    if (linha.at(13) == u'A') {
        linha = em(linha, 155, linha.mid(93, 8));
        linha = em(linha, 163, linha.mid(119, 15));
    }
    return em(linha, 231, ocorrencias.leftJustified(10));
}

TEST(IdaEVoltaBrasil, RetornoDaRemessaVoltaAosItensCertos)
{
    PGconn* conn = testdb::connect();
    for (const char* amostra : {"/db/sample/000_company.sql", "/db/sample/100_pagamento_eletronico.sql"})
        testdb::exec(conn, lerArquivo(std::string(ZORVA_SOURCE_DIR) + amostra));
    TDatabase db;
    db.SetDatabaseName(QStringLiteral("Data_Base"));
    db.SetAllowOwnConnection(false);
    db.SetHandle(conn);
    QTemporaryDir dir;
    ScriptedDialogs dialogos;
    const QStringList remessa = remessaDoLote1(conn, dir.path());
    ASSERT_FALSE(remessa.isEmpty());

    // What the bank answers per item and what the screen must show for it;
    // 105 was settled before the file came back.
    struct Resposta {
        QString ocorrencias;
        QString situacao;
        int agendamento;
    };
    const std::map<QString, Resposta> respostas = {
        {"101", {"00", "OK", 0}},        {"102", {"BD", "OK", 1}}, {"103", {"AB", "REJEITADO", 0}},
        {"104", {"00", "OK", 0}},        {"105", {"00", "", 0}},   {"106", {"BDZA", "OK", 1}},
        {"107", {"00", "OK", 0}},        {"108", {"HA", "REJEITADO", 0}},
    };
    testdb::exec(conn, "UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'O' WHERE sequencial_item_pagamento = 105");

    QStringList retorno;
    QStringList esperados;  // the items the rows must come back on, in file order
    for (const QString& linha : remessa) {
        if (linha.mid(7, 1) == u"0") {
            // The bank's file header says it is a return ("2" in column 143).
            retorno << em(linha, 143, QStringLiteral("2"));
            continue;
        }
        const QString item = itemDoDetalhe(linha);
        const auto r = respostas.find(item);
        retorno << (r == respostas.end() ? linha : retornoDoDetalhe(linha, r->second.ocorrencias));
        if (r != respostas.end() && item != u"105")
            esperados << item;
    }
    EXPECT_EQ(esperados.size(), 7) << "the remittance carries every title item of the batch";
    const QString caminho = dir.filePath(QStringLiteral("RETORNO.RET"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((retorno.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }

    TF_Processar_Retorno tela;
    tela.Edit2->setText(caminho);
    ProcessarRetornoBrasil(tela);

    TDataSet& q = *tela.Q_Retorno;
    ASSERT_EQ(q.RecordCount(), esperados.size());
    int n = 0;
    for (q.First(); !q.Eof(); q.Next(), ++n) {
        const QString item = esperados[n];
        const QString caso = "item " + item;
        EXPECT_EQ(q.FieldByName("NUMERO_PAGAMENTO")->AsString(), item) << caso.toStdString();
        EXPECT_EQ(q.FieldByName("NUMERO_TITULO")->AsString(),
                  valor(conn, "select sequencial_titulo_pagar from zorva_fin.item_pagamento_eletronico"
                              " where sequencial_item_pagamento = " + item))
            << caso.toStdString();
        EXPECT_EQ(q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->AsString(),
                  valor(conn, "select id_titulo_pagar_modalidade from zorva_fin.item_pagamento_eletronico"
                              " where sequencial_item_pagamento = " + item))
            << caso.toStdString();
        const Resposta& r = respostas.at(item);
        EXPECT_EQ(q.FieldByName("SITUACAO")->AsString(), r.situacao) << caso.toStdString();
        EXPECT_EQ(q.FieldByName("AGENDAMENTO")->AsInteger(), r.agendamento) << caso.toStdString();
        EXPECT_EQ(q.FieldByName("DATA_PAGAMENTO")->IsNull(), r.situacao == u"REJEITADO") << caso.toStdString();
        EXPECT_FALSE(q.FieldByName("VALOR_PAGAMENTO")->IsNull()) << caso.toStdString();
    }
    EXPECT_TRUE(tela.b_processa->isEnabled());
    db.SetHandle(nullptr);
    PQfinish(conn);
}

}  // namespace
