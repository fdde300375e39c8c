// The Bradesco CNAB 240 run against the database on its sample batch: the file
// is the one built by hand from the layout tables (data/PG270300.REM), passes
// the checker and is recorded as sent; items the file cannot carry go to the
// log and nothing is written; the trailers are checked against the records;
// and the file comes back as the bank's return onto the items it was written
// from.
#include "remittance/cnab240/U_GeraPagamentoEletronicoBradescoCnab240.h"
#include "remittance/verificacao/VerificaTrailerCnab240.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/TF_Processar_Retorno.h>
#include <zorva/errors.h>

#include "remittance/support/ExecucaoBanco.h"

#include <QFile>
#include <QRegularExpression>
#include <map>

namespace {

constexpr int loteBradesco = 2370;

class ExecucaoBradesco : public execucao_banco::Execucao {
protected:
    void executa(Tela& tela)
    {
        TEscritorBradescoCnab240 escritor;
        Executa(tela, escritor, QDateTime(QDate(2025, 3, 27), QTime(8, 45, 10)));
    }
    QString caminho() const { return dir.filePath(QStringLiteral("PG270300.REM")); }
    QStringList linhasDoArquivo(const QString& arquivo) const
    {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QString grava(const QString& nome, const QStringList& linhas) const
    {
        const QString arquivo = dir.filePath(nome);
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        return arquivo;
    }
};

TEST_F(ExecucaoBradesco, SampleBatchGivesTheHandBuiltFileAndIsRecordedAsSent)
{
    Tela tela(loteBradesco);
    executa(tela);
    ASSERT_EQ(Arquivos(), QStringList{QStringLiteral("PG270300.REM")});
    execucao_banco::ConfereBytes(execucao_banco::LerArquivo(caminho().toStdString()),
                          execucao_banco::LerArquivo(ZORVA_TESTDATA_DIR "/PG270300.REM"));
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo ") + caminho() + QStringLiteral(" gerado !")});
    EXPECT_EQ(Valor(QStringLiteral("SELECT situacao || '|' || nome_arquivo FROM zorva_fin.pagamento_eletronico "
                                   "WHERE sequencial_pagamento = %1").arg(loteBradesco)),
              QStringLiteral("E|PG270300"));
    EXPECT_EQ(tela.senha.QtdeRegistrosRemessa, 82);
    EXPECT_EQ(tela.senha.QtdeRegistrosControleRemessa, 34);
    EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("33671.45")));
    EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa);
}

// The trailers against the records: a PIX item's J repeats its A's amount and
// counts once; a lote total changed by a cent is refused.
TEST_F(ExecucaoBradesco, TrailersAgreeWithTheRecordsAndAChangedFileDoesNot)
{
    Tela tela(loteBradesco);
    executa(tela);
    const auto verifica = [](const QString& arquivo) {
        return VerificaTrailersCnab240(arquivo, BancoBradescoCnab240().ValorDoDetalhe, BancoBradescoCnab240().TotalDoLote);
    };
    EXPECT_EQ(verifica(caminho()).value_or(QString()), QString());
    const QStringList linhas = linhasDoArquivo(caminho());
    const qsizetype trailerPix = linhas.indexOf(linhas.filter(QRegularExpression(QStringLiteral("^23700065"))).value(0));
    ASSERT_GT(trailerPix, 0);
    QStringList alterado = linhas;
    alterado[trailerPix].replace(40, 1, QStringLiteral("1"));
    EXPECT_TRUE(verifica(grava(QStringLiteral("ALTERADO.REM"), alterado)).has_value());
}

TEST_F(ExecucaoBradesco, ItemsTheFileCannotCarryGoToTheLogAndNothingIsWritten)
{
    // A method with no record in this file, a QR text longer than its field,
    // a random key longer than the QR payment's J-52 and a malformed key.
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET modalidade_pagamento = '05' "
                       "WHERE id_titulo_pagar_modalidade = 237001"));
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET tipo_chave = '04', "
                       "chave_pix = '123e4567-e89b-12d3-a456-426614174000', "
                       "pix_qrcode = '00020126580014br.gov.bcb.pix0136123e4567' WHERE id_titulo_pagar_modalidade = 237012"));
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET chave_pix = 'financeiro.paranaaco.com.br' "
                       "WHERE id_titulo_pagar_modalidade = 237008"));
    Tela tela(loteBradesco);
    EXPECT_THROW(executa(tela), EAbort);
    EXPECT_EQ(Log(),
              (QStringList{
                  QStringLiteral("237001|Modalidade de pagamento 05 não é aceita no arquivo CNAB 240 do Bradesco!"),
                  QStringLiteral("237008|O padrão do Tipo Chave E-mail está incorreto!"),
                  QStringLiteral("237012|Chave PIX com 36 caracteres não cabe no segmento J-52 do arquivo CNAB 240 do "
                                 "Bradesco (posições 211 a 240, 30 caracteres)!"),
                  QStringLiteral("237012|Texto do QR Code PIX com 40 caracteres não cabe no segmento B do arquivo CNAB 240 "
                                 "do Bradesco (posições 33 a 62, 30 caracteres)!"),
              }));
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT situacao FROM zorva_fin.pagamento_eletronico WHERE sequencial_pagamento = %1")
                        .arg(loteBradesco)),
              QStringLiteral("A"));
}

// The file of the sample batch turned into Bradesco's return, a few items
// rejected, read back by the Bradesco CNAB 240 return reader onto its items.
TEST_F(ExecucaoBradesco, TheBanksReturnComesBackOntoTheItemsOfTheFile)
{
    Tela tela(loteBradesco);
    executa(tela);
    const std::map<QString, QString> rejeitados = {{"237003", "AB"}, {"237009", "AR"}, {"237013", "AG"}};
    QStringList retorno;
    std::map<QString, QString> esperados;  // item: situation
    for (QString linha : linhasDoArquivo(caminho())) {
        if (linha.mid(7, 1) == u"0") {
            linha.replace(142, 1, QStringLiteral("2"));
        } else if (linha.mid(7, 1) == u"3" && QStringLiteral("AJON").contains(linha.at(13)) && linha.mid(17, 2) != u"52") {
            const QString seu = linha.at(13) == u'A'   ? linha.mid(73, 20)
                                : linha.at(13) == u'J' ? linha.mid(182, 20)
                                : linha.at(13) == u'O' ? linha.mid(122, 20)
                                                       : linha.mid(17, 20);
            const QString item = seu.trimmed().mid(1);
            if (linha.at(13) == u'A')
                linha.replace(154, 8, QStringLiteral("27032025"));  // the day the bank paid it
            const auto r = rejeitados.find(item);
            linha.replace(230, 2, r == rejeitados.end() ? QStringLiteral("00") : r->second);
            esperados[item] = r == rejeitados.end() ? QStringLiteral("OK") : QStringLiteral("REJEITADO");
        }
        retorno << linha;
    }
    ASSERT_EQ(esperados.size(), size_t(21)) << "every item of the batch is in the file";

    TF_Processar_Retorno retornoTela;
    retornoTela.Edit2->setText(grava(QStringLiteral("RETORNO.RET"), retorno));
    ProcessarRetornoBradescoCNAB240(retornoTela);
    TDataSet& q = *retornoTela.Q_Retorno;
    // One row a payment: a PIX payment's J repeats its A.
    EXPECT_EQ(q.RecordCount(), int(esperados.size()));
    std::map<QString, QString> lidos;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString item = q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->AsString();
        EXPECT_EQ(q.FieldByName("TIPO")->AsString(), QStringLiteral("D")) << qPrintable(item);
        lidos[item] = q.FieldByName("SITUACAO")->AsString();
    }
    EXPECT_EQ(lidos, esperados);
}

}  // namespace
