// A Bradesco PAG-FOR remittance written from the sample batch comes back as
// the bank's return: each detail keeps the payment number the writer put in it
// (the item, or the DDA tracking code), the bank adds its occurrence codes, and
// the reader puts each line onto the item and payment part it was written from.
// Items settled before the file comes back give no row, a DDA title included.
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/TF_Processar_Retorno.h>
#include <zorva/exports.h>

#include "remittance/support/ExecucaoBanco.h"
#include "remittance/support/IdaEVolta.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

using namespace ida_e_volta;

TEST(IdaEVoltaPagFor, RetornoDaRemessaVoltaAosItensCertos)
{
    PGconn* conn = testdb::connect();
    // The samples and everything the run records are undone at the end, so the
    // other round trips of this database start from the same samples.
    struct Desfaz {
        PGconn* c;
        ~Desfaz()
        {
            testdb::exec(c, "ROLLBACK");
            testdb::exec(c, "DELETE FROM zorva_fin.remessa_pendente");
            PQfinish(c);
        }
    } desfaz{conn};
    testdb::exec(conn, "BEGIN");
    for (const char* amostra :
         {"/db/sample/000_company.sql", "/db/sample/100_pagamento_eletronico.sql", "/db/sample/110_pagamento_pagfor.sql"})
        testdb::exec(conn, execucao_banco::LerArquivo(std::string(ZORVA_SOURCE_DIR) + amostra));
    BaseDaBiblioteca db(conn);
    QTemporaryDir dir;
    ScriptedDialogs dialogos;
    testdb::exec(conn, ("UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '"
                        + dir.path() + "/'").toStdString());
    const TResultadoEnvio enviado = EnviaPagamentoBanco(conn, 21, &ex_gera_pagamento_eletronico_bradesco);
    ASSERT_EQ(enviado.Situacao, "E");
    QFile remessa(enviado.Caminho);
    ASSERT_TRUE(remessa.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(remessa.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 13);

    // What the bank answers per payment number, and what the screen shows
    // ("" no row; "-" a row without a situation: a code PAG-FOR's table
    // does not name).
    struct Resposta {
        QString ocorrencias;
        QString situacao;
    };
    const std::map<QString, Resposta> respostas = {
        {"D2101", {"BW", "OK"}},       {"D2102", {"BW", ""}},           {"D2103", {"AB", "-"}},
        {"D2104", {"00BW", "OK"}},     {"D2105", {"HF", "OK"}},         {"D2106", {"BW", "OK"}},
        {"2370000410000107", {"BW", ""}}, {"3410000655000108", {"BW", "OK"}}, {"D2109", {"BW", "OK"}},
        {"D2110", {"AJ", "-"}}, {"T2151", {"BW", "OK"}},
    };
    // Settled before the file came back: a title and the DDA title of Bradesco.
    testdb::exec(conn, "UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'O' "
                       "WHERE sequencial_item_pagamento IN (2102, 2107)");

    QStringList retorno;
    QStringList esperados;  // payment numbers of the rows, in file order
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        if (i == 0) {
            // The bank's header: payments confirmed (68), not a remittance (106).
            retorno << em(em(linha, 68, "2"), 106, "1");
            continue;
        }
        const auto r = respostas.find(linha.mid(119, 16).trimmed());
        if (r != respostas.end()) {
            linha = em(linha, 279, r->second.ocorrencias.leftJustified(10));
            if (!r->second.situacao.isEmpty())
                esperados << r->first;
        }
        retorno << linha;
    }
    ASSERT_EQ(esperados.size(), 9);
    const QString caminho = ida_e_volta::GravaRetorno(dir.path(), retorno);

    TF_Processar_Retorno tela;
    tela.Edit2->setText(caminho);
    ProcessarRetornoBradesco(tela);

    // The item each payment number was written for.
    auto item = [](const QString& numero) {
        if (numero.startsWith(u'D') || numero.startsWith(u'T'))
            return numero.mid(1);
        return numero == u"3410000655000108" ? QStringLiteral("2108") : QStringLiteral("2107");
    };
    TDataSet& q = *tela.Q_Retorno;
    ASSERT_EQ(q.RecordCount(), esperados.size());
    int n = 0;
    for (q.First(); !q.Eof(); q.Next(), ++n) {
        const QString numero = esperados[n];
        const std::string caso = "pagamento " + numero.toStdString();
        EXPECT_EQ(q.FieldByName("NUMERO_PAGAMENTO")->AsString(), item(numero)) << caso;
        const QString modalidade =
            numero.startsWith(u'T') ? QStringLiteral("0")
                                    : valor(conn, "select id_titulo_pagar_modalidade from zorva_fin.item_pagamento_eletronico"
                                                     " where sequencial_item_pagamento = " + item(numero));
        EXPECT_EQ(q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->AsString(), modalidade) << caso;
        const QString situacao = respostas.at(numero).situacao;
        EXPECT_EQ(q.FieldByName("SITUACAO")->AsString(), situacao == u"-" ? QString() : situacao) << caso;
        EXPECT_EQ(q.FieldByName("DATA_PAGAMENTO")->IsNull(), situacao != u"OK") << caso;
    }
    db.SetHandle(nullptr);
}

}  // namespace
