// The Itaú run against the database on its sample batch: the file is the one
// built by hand from the layout tables (data/PG210300.REM), passes the checker,
// carries what the batch pays and is recorded as sent; items the file cannot
// carry go to the log and nothing is written; and the file comes back as the
// bank's return onto the items it was written from. Every test rolls its
// transaction back.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoItau.h"
#include "remittance/support/ExecucaoBanco.h"
#include "remittance/support/Recusas.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/EnviarPagamentoBancoHost.h>
#include <zorva/TF_Processar_Retorno.h>
#include <zorva/U_Enviar_Pagamento_Banco.h>
#include <zorva/errors.h>

#include "BaseDaBiblioteca.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <map>
#include <sstream>

#include "QtPrinters.h"

namespace {

using execucao_banco::LerArquivo;

constexpr int loteItau = 341;

class ExecucaoItau : public execucao_banco::Execucao {
protected:
    // The company and Itaú's batch only.
    static void SetUpTestSuite()
    {
        AbreSessao({"000_company.sql", "100_pagamento_eletronico.sql", "140_pagamento_itau.sql"});
    }

    struct Tela : execucao_banco::Execucao::Tela {
        Tela() : execucao_banco::Execucao::Tela(loteItau) {}
    };

    void executa(Tela& tela)
    {
        TEscritorItau escritor;
        Executa(tela, escritor, QDateTime(QDate(2025, 3, 21), QTime(9, 15, 0)));
    }

    // The file of the sample batch as the run writes it.
    QStringList remessa()
    {
        Tela tela;
        executa(tela);
        QFile f(dir.filePath(QStringLiteral("PG210300.REM")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(ExecucaoItau, SampleBatchIsTheHandBuiltFileAndIsRecordedAsSent)
{
    Tela tela;
    executa(tela);
    const QStringList arquivos = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos, QStringList{QStringLiteral("PG210300.REM")});
    const std::string escrito = LerArquivo(dir.filePath(arquivos[0]).toStdString());
    const std::string esperado = LerArquivo(ZORVA_TESTDATA_DIR "/PG210300.REM");
    ASSERT_EQ(escrito.size(), esperado.size());
    std::istringstream e(esperado), w(escrito);
    std::string le, lw;
    for (int n = 1; std::getline(e, le) && std::getline(w, lw); ++n)
        EXPECT_EQ(lw, le) << "linha " << n;

    EXPECT_EQ(Valor(QStringLiteral("SELECT situacao || '|' || nome_arquivo FROM zorva_fin.pagamento_eletronico "
                                   "WHERE sequencial_pagamento = %1").arg(loteItau)),
              QStringLiteral("E|PG210300"));
    EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("19754.17")));
    EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo %1 gerado !").arg(dir.filePath(arquivos[0]))});
}

TEST_F(ExecucaoItau, ItemsTheFileCannotCarryGoToTheLogAndNothingIsWritten)
{
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET chave_pix = 'financeiro.paranaaco.com.br' "
                       "WHERE id_titulo_pagar_modalidade = 34103"));
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET pix_qrcode = pix_qrcode || '0123456' "
                       "WHERE id_titulo_pagar_modalidade = 34104"));
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET linha_digitavel_boleto = "
                       "'836700000026893700190000012345678903123456789016' WHERE id_titulo_pagar_modalidade = 34106"));
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET valor_receita_bruta_acumulada = 999.99 "
                       "WHERE id_titulo_pagar_modalidade = 34109"));
    Tela tela;
    EXPECT_THROW(executa(tela), EAbort);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Envio do arquivo cancelado !")});
    EXPECT_EQ(Log(), (QStringList{
                         QStringLiteral("34103|O padrão do Tipo Chave E-mail está incorreto!"),
                         QStringLiteral("34104|Texto do QR Code PIX com 79 caracteres: o arquivo do Itaú aceita até 77!"),
                         QStringLiteral("34106|Linha digitável 836700000026893700190000012345678903123456789016 com dígito "
                                        "verificador incorreto!"),
                         QStringLiteral("34109|Percentual do DARF Simples sobre a receita bruta acumulada de 100% ou mais "
                                        "não cabe no arquivo do Itaú!"),
                     }));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT situacao FROM zorva_fin.pagamento_eletronico WHERE sequencial_pagamento = %1")
                        .arg(loteItau)),
              QStringLiteral("A"));
}

QString em(QString linha, int coluna, const QString& texto) { return linha.replace(coluna - 1, texto.size(), texto); }

// The item number the writer put into a payment detail; empty for the other
// records (B, and J-52 with "52" and no currency "9" after it).
QString itemDoDetalhe(const QString& linha)
{
    if (linha.mid(7, 1) != u"3")
        return QString();
    switch (linha.at(13).toLatin1()) {
    case 'A': return linha.mid(73, 20).trimmed();
    case 'J': return linha.mid(17, 2) == u"52" && linha.at(20) != u'9' ? QString() : linha.mid(182, 20).trimmed();
    case 'O': return linha.mid(174, 20).trimmed();
    case 'N': return linha.mid(195, 20).trimmed();
    default: return QString();
    }
}

// A return in which the bank has paid some items ("00"), only scheduled
// others ("BD") and refused one: the reader puts each row on the item, title
// and payment part it was written from.
TEST_F(ExecucaoItau, ReturnOfTheFileComesBackOntoTheRightItems)
{
    const QStringList linhas = remessa();
    ASSERT_FALSE(linhas.isEmpty());
    struct Resposta {
        QString ocorrencias;
        QString situacao;
    };
    const std::map<QString, Resposta> respostas = {
        {"34101", {"00", "OK"}},   {"34102", {"AB", "REJEITADO"}}, {"34103", {"00", "OK"}},
        {"34104", {"BD00", "OK"}}, {"34105", {"BD", "OK"}},        {"34106", {"00", "OK"}},
        {"34107", {"BD", "OK"}},   {"34108", {"00", "OK"}},        {"34109", {"00", "OK"}},
        {"34110", {"AB", "REJEITADO"}}, {"34111", {"00", "OK"}},   {"34112", {"00", "OK"}},
    };
    // Each tax form's document amount and amount paid, as the writer put them
    // (the form's code in 18-19), in centavos.
    std::map<QString, std::pair<qint64, qint64>> valoresN;
    QStringList retorno;
    std::map<QString, int> vezes;
    for (const QString& linha : linhas) {
        if (linha.mid(7, 1) == u"0") {
            // The bank's file header says it is a return ("2" in column 143).
            retorno << em(linha, 143, QStringLiteral("2"));
            continue;
        }
        const QString item = itemDoDetalhe(linha);
        if (linha.at(13) == u'N') {
            const QString forma = linha.mid(17, 2);
            const int documento = forma == u"01" ? 44 : forma == u"05" ? 83 : forma == u"07" || forma == u"08" ? 67 : 64;
            const int pago = forma == u"01" ? 86 : forma == u"05" ? 125 : forma == u"07" || forma == u"08" ? 95 : 106;
            valoresN[item] = {linha.mid(documento - 1, 14).toLongLong(), linha.mid(pago - 1, 14).toLongLong()};
        }
        const auto r = respostas.find(item);
        QString resposta = linha;
        if (r != respostas.end()) {
            // In segment A the bank adds the date and the amount it paid.
            if (linha.at(13) == u'A')
                resposta = em(em(resposta, 155, linha.mid(93, 8)), 163, linha.mid(119, 15));
            resposta = em(resposta, 231, r->second.ocorrencias.leftJustified(10));
        }
        retorno << resposta;
        if (r != respostas.end())
            ++vezes[item];
    }
    // Each item is paid by one detail (a QR-code payment's A; its J pays nothing more).
    EXPECT_EQ(vezes.size(), respostas.size());
    const QString caminho = dir.filePath(QStringLiteral("RETORNO.RET"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((retorno.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }

    TF_Processar_Retorno tela;
    tela.Edit2->setText(caminho);
    ASSERT_NO_THROW(ProcessarRetornoItau(tela)) << qPrintable(dialogos.messages().join(u'|'));

    TDataSet& q = *tela.Q_Retorno;
    std::map<QString, int> vistos;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString item = q.FieldByName(QStringLiteral("NUMERO_PAGAMENTO"))->AsString();
        const auto r = respostas.find(item);
        if (r == respostas.end())
            continue;  // J-52, which the reader takes as well
        const std::string caso = "item " + item.toStdString();
        if (vistos[item]++ > 0)
            continue;
        if (const auto v = valoresN.find(item); v != valoresN.end()) {
            EXPECT_EQ(VarToCurrency(q.FieldByName(QStringLiteral("VALOR_DOCUMENTO"))->Value()),
                      Currency::fromCents(v->second.first)) << caso;
            EXPECT_EQ(VarToCurrency(q.FieldByName(QStringLiteral("VALOR_PAGAMENTO"))->Value()),
                      Currency::fromCents(v->second.second)) << caso;
            EXPECT_EQ(q.FieldByName(QStringLiteral("DATA_PAGAMENTO"))->IsNull(), r->second.situacao == u"REJEITADO")
                << caso;
        }
        EXPECT_EQ(q.FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString(), item) << caso;
        EXPECT_EQ(q.FieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"))->AsString(), item) << caso;
        EXPECT_EQ(q.FieldByName(QStringLiteral("SITUACAO"))->AsString(), r->second.situacao) << caso;
    }
    EXPECT_EQ(vistos.size(), respostas.size());
    // One row per payment: a QR-code payment's J repeats its A.
    for (const auto& [item, vezesVisto] : vistos)
        EXPECT_EQ(vezesVisto, 1) << "item " << item.toStdString();
    EXPECT_EQ(valoresN.size(), 6u);
    // The GPS at its own columns: its principal, not ten times it.
    EXPECT_EQ(valoresN["34107"].first, 443500);
    // A payment in the file: the screen confirms payments and lets them be processed.
    EXPECT_EQ(tela.ModoRetorno, 0);
    EXPECT_TRUE(tela.b_processa->isEnabled());
}

}  // namespace
