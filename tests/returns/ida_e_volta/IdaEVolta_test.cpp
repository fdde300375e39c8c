// A remittance written from a sample batch comes back as the bank's return:
// every detail keeps the item number the writer put in it, the bank adds its
// occurrence codes, its payment date and amount, and the bank's return reader
// puts each line onto the item, title and payment part it was written from.
// Banco do Brasil, Banco Real and the generic CNAB 240 file, each with its
// writer and its reader.
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoBrasil.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoCnab240.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoReal.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/TF_Processar_Retorno.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>

#include "remittance/support/ExecucaoBanco.h"
#include "remittance/support/IdaEVolta.h"
#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "QtPrinters.h"

namespace {

using namespace ida_e_volta;

// The remittance of a sample batch, as the remittance run writes it.
QStringList remessaDoLote(PGconn* conn, const QString& diretorio, qint64 lote, TEscritorRemessa& escritor,
                          const QDateTime& agora)
{
    testdb::exec(conn, ("UPDATE zorva_fin.parametro_pagamento_eletronico SET diretorio_arquivo_remessa = '"
                        + diretorio + "/'").toStdString());
    execucao_banco::TelaEnvio tela(conn, lote);
    execucao_banco::Executa(tela, escritor, agora);

    const QStringList arquivos = QDir(diretorio).entryList(QDir::Files);
    EXPECT_EQ(arquivos.size(), 1);
    QFile f(QDir(diretorio).filePath(arquivos.value(0)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The item the writer put into a payment detail, as written ("D" or "T" and
// the key in the generic file); empty for the other records.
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

// What the bank answers per item and what the screen must show for it.
struct Resposta {
    QString ocorrencias;
    QString situacao;   // empty: the item was settled before the file came back
    int agendamento;    // -1: the reader does not write it
};

struct Caso {
    const char* nome;
    qint64 lote;
    std::function<std::unique_ptr<TEscritorRemessa>()> escritor;
    void (*leitor)(TF_Processar_Retorno&);
    QDateTime agora;
    std::map<QString, Resposta> respostas;  // by the item as written
    QString liquidado;                      // item settled before the return
};

std::vector<Caso> casos()
{
    return {
        {"Banco do Brasil", 1, [] { return std::make_unique<TEscritorBrasil>(); }, ProcessarRetornoBrasil,
         QDateTime(QDate(2025, 3, 14), QTime(10, 30, 5)),
         {{"101", {"00", "OK", 0}},
          {"102", {"BD", "OK", 1}},
          {"103", {"AB", "REJEITADO", 0}},
          {"104", {"00", "OK", 0}},
          {"105", {"00", "", 0}},
          {"106", {"BDZA", "OK", 1}},
          {"107", {"00", "OK", 0}},
          {"108", {"HA", "REJEITADO", 0}},
          {"T501", {"00", "OK", 0}}},
         "105"},
        {"Banco Real", 356, [] { return std::make_unique<TEscritorReal>(); }, ProcessarRetornoREAL,
         QDateTime(QDate(2025, 3, 21), QTime(9, 15, 0)),
         {{"35601", {"00", "OK", 0}},
          {"35602", {"BD", "OK", 1}},
          {"35603", {"AB", "REJEITADO", 0}},
          {"35604", {"00", "OK", 0}},
          {"35605", {"00", "", 0}},
          {"35606", {"BDZA", "OK", 1}},
          {"35607", {"00", "OK", 0}},
          {"35608", {"HA", "REJEITADO", 0}},
          {"35609", {"00", "OK", 0}}},
         "35605"},
        // The transfer's "seu número" finds the transfer, not a title item.
        {"CNAB 240 genérico", 756, [] { return std::make_unique<TEscritorCnab240Generico>(); }, ProcessarRetornoCNAB240,
         QDateTime(QDate(2025, 3, 25), QTime(10, 20, 30)),
         {{"D75601", {"00", "OK", 0}},
          {"D75602", {"BD", "OK", 1}},
          {"D75603", {"AB", "REJEITADO", 0}},
          {"D75604", {"00", "OK", 0}},
          {"D75605", {"00", "", 0}},
          {"D75606", {"BDZA", "OK", 1}},
          {"D75607", {"00", "OK", 0}},
          {"D75608", {"HA", "REJEITADO", 0}},
          {"D75609", {"00", "OK", 0}},
          {"T75610", {"00", "OK", 0}}},
         "D75605"},
    };
}

TEST(IdaEVolta, RetornoDaRemessaVoltaAosItensCertos)
{
    PGconn* conn = testdb::connect();
    execucao_banco::CarregaAmostras(conn);
    BaseDaBiblioteca db(conn);

    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        ScriptedDialogs dialogos;
        const std::unique_ptr<TEscritorRemessa> escritor = c.escritor();
        const QStringList remessa = remessaDoLote(conn, dir.path(), c.lote, *escritor, c.agora);
        ASSERT_FALSE(remessa.isEmpty());

        const QString chaveLiquidado = c.liquidado.mid(c.liquidado.front().isDigit() ? 0 : 1);
        testdb::exec(conn, ("UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'O' WHERE sequencial_item_pagamento = "
                            + chaveLiquidado).toStdString());

        QStringList retorno;
        QStringList esperados;  // the items the rows must come back on, in file order
        QStringList escritos;
        std::map<QString, QString> pagoEmN;  // a tax form's amount paid, as its writer put it in 96-110
        for (const QString& linha : remessa) {
            if (linha.mid(7, 1) == u"0") {
                // The bank's file header says it is a return ("2" in column 143).
                retorno << em(linha, 143, QStringLiteral("2"));
                continue;
            }
            const QString item = itemDoDetalhe(linha);
            if (!item.isEmpty())
                escritos << item;
            if (!item.isEmpty() && linha.at(13) == u'N')
                pagoEmN[item] = linha.mid(95, 15);
            const auto r = c.respostas.find(item);
            retorno << (r == c.respostas.end() ? linha : retornoDoDetalhe(linha, r->second.ocorrencias));
            if (r != c.respostas.end() && item != c.liquidado)
                esperados << item;
        }
        for (const auto& [item, r] : c.respostas)
            EXPECT_EQ(escritos.count(item), 1) << "the remittance carries item " << item.toStdString() << " once";
        const QString caminho = ida_e_volta::GravaRetorno(dir.path(), retorno);

        TF_Processar_Retorno tela;
        tela.Edit2->setText(caminho);
        c.leitor(tela);

        TDataSet& q = *tela.Q_Retorno;
        ASSERT_EQ(q.RecordCount(), esperados.size());
        int n = 0;
        for (q.First(); !q.Eof(); q.Next(), ++n) {
            const QString item = esperados[n];
            const bool transferencia = item.startsWith(u'T');
            const QString chave = item.mid(item.front().isDigit() ? 0 : 1);
            const std::string caso = "item " + item.toStdString();
            EXPECT_EQ(q.FieldByName("NUMERO_PAGAMENTO")->AsString(), chave) << caso;
            EXPECT_EQ(q.FieldByName("TIPO")->AsString(), transferencia ? u"T" : u"D") << caso;
            EXPECT_EQ(q.FieldByName("NUMERO_TITULO")->AsString(),
                      transferencia ? chave
                                    : valor(conn, "select sequencial_titulo_pagar from zorva_fin.item_pagamento_eletronico"
                                                  " where sequencial_item_pagamento = " + chave))
                << caso;
            EXPECT_EQ(q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->AsString(),
                      transferencia ? QStringLiteral("0")
                                    : valor(conn, "select id_titulo_pagar_modalidade from zorva_fin.item_pagamento_eletronico"
                                                  " where sequencial_item_pagamento = " + chave))
                << caso;
            const Resposta& r = c.respostas.at(item);
            EXPECT_EQ(q.FieldByName("SITUACAO")->AsString(), r.situacao) << caso;
            if (r.agendamento < 0)
                EXPECT_TRUE(q.FieldByName("AGENDAMENTO")->IsNull()) << caso;
            else
                EXPECT_EQ(q.FieldByName("AGENDAMENTO")->AsInteger(), r.agendamento) << caso;
            EXPECT_EQ(q.FieldByName("DATA_PAGAMENTO")->IsNull(), r.situacao == u"REJEITADO") << caso;
            EXPECT_FALSE(q.FieldByName("VALOR_PAGAMENTO")->IsNull()) << caso;
            if (const auto n = pagoEmN.find(item); n != pagoEmN.end()) {
                EXPECT_EQ(VarToCurrency(q.FieldByName("VALOR_PAGAMENTO")->Value()), Currency::fromCents(n->second.toLongLong()))
                    << caso;
                EXPECT_EQ(VarToCurrency(q.FieldByName("VALOR_DOCUMENTO")->Value()), Currency::fromCents(n->second.toLongLong()))
                    << caso;
            }
        }
        EXPECT_GE(pagoEmN.size(), 2u) << "the batch carries its tax forms";
        EXPECT_TRUE(tela.b_processa->isEnabled());
    }
    db.SetHandle(nullptr);
    PQfinish(conn);
}

}  // namespace
