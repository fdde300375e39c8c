/*
 * Builds whole remittance files out of byte-string records, runs VerificaArquivoRemessa on them
 * and compares what it reports with exact texts. Builder functions put fields at 1-based positions
 * and join the records into a valid list for each layout; troca and semUltima then spoil a chosen
 * record. A Case ties such a list to a bank, a layout, the counts and totals in a TRemessaEstado
 * and the messages expected, in order. The Checker fixture writes the list into a temporary
 * directory, and its verifica compares the result, the callback's messages and the error flag. The
 * last four tests call the checker directly, for character width, large files and exceptions.
 */
#include "remittance/verificacao/VerificaArquivoRemessa.h"

#include <zorva/errors.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A record of the given length, blank-filled, with fields at 1-based positions.
QByteArray registro(int tamanho, std::initializer_list<std::pair<int, const char*>> campos)
{
    QByteArray r(tamanho, ' ');
    // Positions count from 1 and replace() from 0, so {8, "3"} lands at index 7. As many bytes go
    // out as come in, which keeps the length while a field fits; one running past the end would
    // lengthen the record. An empty text changes nothing, and where fields overlap the later one
    // in the list wins.
    for (const auto& [pos, valor] : campos)
        r.replace(pos - 1, qstrlen(valor), valor);
    return r;
}

using Linhas = std::vector<QByteArray>;

// CNAB 240: bank at 1-3, record type at 8; a detail's number in its lote at
// 9-13 and its segment at 14.
QByteArray cnab(const char* banco, const char* tipo) { return registro(240, {{1, banco}, {8, tipo}}); }
// A boleto's code whose general digit checks (J) and a bill's (O): the
// records of a file that the checker passes carry codes that check.
const char* const BoletoQueConfere = "23797102800000410003381090001234567800123450";
// The general digit is the fourth, 0. With 8 in the third place the module-11 rule applies: the
// other 43 digits weigh 396, which leaves 0 when divided by 11, and that gives 0.
const char* const ContaQueConfere = "85800000035204101790011222333000181202503003";
// Puts a code at 18 for segments J and O, so a file built for a test of counts or numbering does
// not also draw a message about its code. The other segments get an empty text there, which leaves
// the blanks.
QByteArray detalhe(const char* banco, int n, const char* segmento = "A")
{
    const QByteArray s = QByteArray::number(n).rightJustified(5, '0');
    // The string_view is needed for comparing text: == between two const char* would compare
    // addresses.
    const char* codigo = segmento == std::string_view("J") ? BoletoQueConfere
                         : segmento == std::string_view("O") ? ContaQueConfere
                                                              : "";
    return registro(240, {{1, banco}, {8, "3"}, {9, s.constData()}, {14, segmento}, {18, codigo}});
}
Linhas cnab240(const char* banco, int detalhes)
{
    Linhas l{cnab(banco, "0"), cnab(banco, "1")};
    for (int i = 0; i < detalhes; ++i)
        l.push_back(detalhe(banco, i + 1));
    l.push_back(cnab(banco, "5"));
    l.push_back(cnab(banco, "9"));
    return l;
}
// Lotes of details given as (number, segment), between one file header and
// trailer.
using Lote = std::vector<std::pair<int, const char*>>;
// Takes the numbers as given, right or wrong, so a test can skip, swap or restart them. Lines come
// to 2 for the file, 2 for each lote and 1 for each detail: lotes of 3 and 2 details make 2 + 4 +
// 5 = 11.
Linhas cnab240(const char* banco, std::initializer_list<Lote> lotes)
{
    Linhas l{cnab(banco, "0")};
    for (const Lote& lote : lotes) {
        l.push_back(cnab(banco, "1"));
        for (const auto& [n, segmento] : lote)
            l.push_back(detalhe(banco, n, segmento));
        l.push_back(cnab(banco, "5"));
    }
    l.push_back(cnab(banco, "9"));
    return l;
}

// PAG-FOR 500 and Unibanco 320: type at 1, sequence at the last six places.
QByteArray seq(int tamanho, const char* tipo, int n)
{
    const QByteArray s = QByteArray::number(n).rightJustified(6, '0');
    // The last six places start at tamanho - 5: 495 for a record of 500, 315 for one of 320. A
    // record built one byte too long therefore has its number shifted one place to the right as
    // well.
    return registro(tamanho, {{1, tipo}, {tamanho - 5, s.constData()}});
}
// Header is 1, details run from 2 and the trailer is detalhes + 2, so every record's number equals
// its line and the trailer's equals the count of lines: 3 details give a trailer numbered 5.
Linhas sequenciado(int tamanho, int detalhes)
{
    Linhas l{seq(tamanho, "0", 1)};
    for (int i = 0; i < detalhes; ++i)
        l.push_back(seq(tamanho, "1", i + 2));
    l.push_back(seq(tamanho, "9", detalhes + 2));
    return l;
}

// Citibank: "PAY" lines of 600 numbered from 2 at 41-48 and a "TRL" line of
// 100 with the count at 4-18.
QByteArray pay(int tamanho, int n)
{
    const QByteArray s = QByteArray::number(n).rightJustified(8, '0');
    return registro(tamanho, {{1, "PAY"}, {41, s.constData()}});
}
// The numbers run one ahead of the lines, the first line carrying 2. The count is passed as text
// and written as it comes, so a test can make it disagree with the payments or hold letters.
Linhas citibank(int pagamentos, const char* contagem)
{
    Linhas l;
    for (int i = 0; i < pagamentos; ++i)
        l.push_back(pay(600, i + 2));
    l.push_back(registro(100, {{1, "TRL"}, {4, contagem}}));
    return l;
}

// Takes the list by value, so the caller's stays whole. The list must not be empty.
Linhas semUltima(Linhas l)
{
    l.pop_back();
    return l;
}

Linhas troca(Linhas l, int indice, QByteArray linha)
{
    l[indice < 0 ? l.size() + indice : indice] = std::move(linha);
    return l;
}

// The builders write no amounts into the records, so the total test rests on these two values
// alone; they are equal by default, and a case that is not about totals can leave them out. For
// CNAB 240 the counts agree when records less control records equal details, as in 6 - 4 = 2.
TRemessaEstado estado(qint64 registros, qint64 controle, qint64 detalhes, const char* total = "100.00",
                      const char* gerado = "100.00")
{
    TRemessaEstado e;
    e.QtdeRegistrosRemessa = registros;
    e.QtdeRegistrosControleRemessa = controle;
    e.QtdeDetalhesRemessa = detalhes;
    e.ValorTotalRemessa = Currency::fromString(QString::fromLatin1(total));
    e.ValorGeradoRemessa = Currency::fromString(QString::fromLatin1(gerado));
    return e;
}

// The messages are compared whole, so accents, the bare \r and the punctuation are part of what is
// tested. The line number is fixed in the text: a case using this one must spoil index 2.
const QString Tamanho3 = QStringLiteral("Arquivo com erro na linha 3 (Tamanho inválido).\rTente gerá-lo novamente!");
const QString Tamanho1 = QStringLiteral("Arquivo com erro na linha 1 (Tamanho inválido).\rTente gerá-lo novamente!");
const QString Header = QStringLiteral("Problemas com o Header do arquivo, tente gerá-lo novamente!");
const QString HeaderLote = QStringLiteral("Problemas com o Header do Lote, tente gerá-lo novamente!");
const QString HeaderUnibanco = QStringLiteral("Problemas com o Header do arquivo(linha 1). Tente gerá-lo novamente!");
const QString FinalArquivo =
    QStringLiteral("Problemas com o final do arquivo, faltando o registro Trailler! Tente gerá-lo novamente!");
const QString FaltamLinhas = QStringLiteral("Faltando linhas no arquivo, tente gerá-lo novamente!");
QString numero(int linha, int de, int ate, int n = 0)
{
    return QStringLiteral("O registro da linha %1 não tem o número %2 nas posições %3 a %4! Tente gerá-lo novamente!")
        .arg(linha)
        .arg(n ? n : linha)
        .arg(de)
        .arg(ate);
}
QString trailer(int n) { return QStringLiteral("Problemas com o registro Trailler(linha %1)! Tente gerá-lo novamente!").arg(n); }
const QString Quantidade =
    QStringLiteral("A quantidade de títulos que deveriam ser enviados ao banco,\rnão confere com a quantidade gerada!");
// Bank 1 has its own wording for a wrong count; the other banks tested here get the shorter text
// above.
const QString QuantidadeBB = QStringLiteral(
    "A quantidade de títulos/lançamentos que deveriam ser enviados ao banco,\rnão confere com a quantidade gerada!");
const QString Total =
    QStringLiteral("O Valor Total a Pagar não confere com a soma \rdos valores de pagamento de cada título!");

// One file and its expected outcome. An empty mensagens means the file must be approved; otherwise
// the list must match in both content and order, so a case also fixes which checks still run after
// a failure. banco is a number, so bank "033" in the records is 33 here.
struct Case {
    const char* name;
    int banco;
    const char* leiaute;
    Linhas linhas;
    TRemessaEstado estado;
    QStringList mensagens;
};

// Googletest builds a new fixture for each test, so every test starts with an empty directory and
// the file counter at 0.
class Checker : public ::testing::Test {
protected:
    // Gives each call a new name, PG100501.REM and then PG100502.REM, so the cases of one test do
    // not overwrite each other. The ending follows every line, the last one too, and an empty list
    // makes a file of zero bytes. The QFile closes as the function returns, which puts the data on
    // disk before the checker opens the path.
    QString escreve(const Linhas& linhas, const char* fim = "\r\n")
    {
        const QString caminho = dir.filePath(QStringLiteral("PG1005%1.REM").arg(++arquivos, 2, 10, QChar(u'0')));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const auto& l : linhas)
            f.write(l + fim);
        return caminho;
    }

    // Requires the returned list and the callback to give the same messages in the same order, and
    // both the approval and ErroArquivoRemessa to follow from whether there were any. Each
    // expectation carries the case's name because the failing line is the same for the whole
    // table.
    void verifica(const Case& c)
    {
        // A copy, because the checker writes ErroArquivoRemessa into the state it is given and the
        // case is const.
        TRemessaEstado e = c.estado;
        QStringList vistas;
        const TVerificacaoRemessa r = VerificaArquivoRemessa(c.banco, QString::fromLatin1(c.leiaute), escreve(c.linhas), e,
                                                             [&](const QString& m) { vistas << m; });
        EXPECT_EQ(r.Mensagens, c.mensagens) << c.name;
        EXPECT_EQ(vistas, c.mensagens) << c.name;
        EXPECT_EQ(r.Aprovado, c.mensagens.isEmpty()) << c.name;
        EXPECT_EQ(e.ErroArquivoRemessa, c.mensagens.isEmpty() ? 0 : 1) << c.name;
    }

    // QTemporaryDir deletes the directory with its files when the fixture is destroyed.
    QTemporaryDir dir;
    int arquivos = 0;
};

}  // namespace

// Shows which failures end the check and which let it go on. The two header cases also have a
// count of 9 that cannot match, and one has unequal totals, yet only the header message is
// expected. A wrong length or a missing trailer does not stop the rest: the case with every
// failure expects four messages. Totals are compared to the cent, so 100.004 and 99.996 agree,
// both being 100.00.
TEST_F(Checker, Cnab240Families)
{
    const Case cases[] = {
        {"BB good", 1, "CNAB 240", cnab240("001", 2), estado(6, 4, 2), {}},
        {"BB wrong length, the other tests still run", 1, "CNAB 240",
         troca(cnab240("001", 2), 2, detalhe("001", 1) + ' '), estado(6, 4, 2), {Tamanho3}},
        {"BB missing trailer", 1, "CNAB 240", semUltima(cnab240("001", 2)),
         estado(5, 3, 2), {FinalArquivo}},
        {"BB wrong count", 1, "CNAB 240", cnab240("001", 2), estado(6, 4, 3), {QuantidadeBB}},
        {"BB wrong total", 1, "CNAB 240", cnab240("001", 2), estado(6, 4, 2, "100.00", "100.01"), {Total}},
        {"BB totals equal once rounded", 1, "CNAB 240", cnab240("001", 2), estado(6, 4, 2, "100.004", "99.996"), {}},
        {"BB header of another bank ends the check", 1, "CNAB 240", troca(cnab240("001", 2), 0, cnab("341", "0")),
         estado(6, 4, 9, "1", "2"), {Header}},
        {"BB lote header missing", 1, "CNAB 240", troca(cnab240("001", 2), 1, cnab("001", "3")), estado(6, 4, 9),
         {HeaderLote}},
        {"BB every failure in order", 1, "CNAB 240",
         troca(troca(cnab240("001", 2), 2, detalhe("001", 1) + "  "), -1, cnab("001", "5")), estado(6, 4, 1, "1", "2"),
         {Tamanho3, FinalArquivo, QuantidadeBB, Total}},
        {"Itaú good", 341, "CNAB 240", cnab240("341", 1), estado(5, 4, 1), {}},
        {"Itaú last line not a trailer", 341, "CNAB 240", troca(cnab240("341", 1), -1, cnab("341", "5")),
         estado(5, 4, 1), {trailer(5)}},
        {"Itaú wrong count", 341, "CNAB 240", cnab240("341", 1), estado(5, 4, 2), {Quantidade}},
        {"Real wrong count", 356, "CNAB 240", cnab240("356", 1), estado(5, 4, 2), {Quantidade}},
        {"Itaú under another layout text is still CNAB 240", 341, "CNAB 400", cnab240("341", 1), estado(5, 4, 2),
         {Quantidade}},
        {"Bradesco CNAB 240 missing trailer", 237, "CNAB 240", troca(cnab240("237", 3), -1, detalhe("237", 4)),
         estado(7, 4, 3), {trailer(7)}},
        {"HSBC missing trailer", 399, "CNAB 240", troca(cnab240("399", 1), -1, detalhe("399", 2)), estado(5, 4, 1),
         {FinalArquivo}},
        {"HSBC wrong count", 399, "CNAB 240", cnab240("399", 1), estado(5, 3, 1), {Quantidade}},
        {"HSBC wrong length", 399, "CNAB 240", troca(cnab240("399", 1), 2, detalhe("399", 1).left(239)),
         estado(5, 4, 1), {Tamanho3}},
    };
    for (const auto& c : cases)
        verifica(c);
}

// Here the meaning of the counts changes with the bank. Unibanco's add up: 1 + 1 matches 2 details
// and 2 + 1 does not. Santander and Safra are given 7, 1 and 0, which would not agree, and expect
// no message about the count.
TEST_F(Checker, FixedLayoutFamilies)
{
    // In the PAG-FOR case of wrong length one spoiled record yields two messages: at 501 bytes its
    // number sits at 496-501, so 495-500 reads a blank and five zeros instead of 000003. A wrong
    // number in the trailer is reported as missing lines, not as a wrong record number.
    const Case cases[] = {
        {"PAG-FOR good", 237, "CNAB 500", sequenciado(500, 3), estado(0, 0, 3), {}},
        {"PAG-FOR trailer count differs from the lines", 237, "CNAB 500",
         troca(sequenciado(500, 3), -1, seq(500, "9", 6)), estado(0, 0, 3), {FaltamLinhas}},
        {"PAG-FOR missing trailer", 237, "CNAB 500", troca(sequenciado(500, 3), -1, seq(500, "1", 5)),
         estado(0, 0, 3), {FinalArquivo}},
        {"PAG-FOR wrong count", 237, "CNAB 500", sequenciado(500, 3), estado(0, 0, 2), {Quantidade}},
        {"PAG-FOR header", 237, "CNAB 500", troca(sequenciado(500, 1), 0, seq(500, "0", 2)), estado(0, 0, 1),
         {Header}},
        {"PAG-FOR wrong length", 237, "CNAB 500", troca(sequenciado(500, 3), 2, seq(501, "1", 3)), estado(0, 0, 3),
         {Tamanho3, numero(3, 495, 500)}},
        {"Unibanco good", 409, "CNAB 320", sequenciado(320, 2), estado(1, 1, 2), {}},
        {"Unibanco counts add up", 409, "CNAB 320", sequenciado(320, 2), estado(2, 1, 2), {Quantidade}},
        {"Unibanco header", 409, "CNAB 320", troca(sequenciado(320, 2), 0, seq(320, "1", 1)), estado(1, 1, 2),
         {HeaderUnibanco}},
        {"Unibanco missing trailer", 409, "CNAB 320", troca(sequenciado(320, 2), -1, seq(320, "1", 4)),
         estado(1, 1, 2), {trailer(4)}},
        {"Unibanco trailer count", 409, "CNAB 320", troca(sequenciado(320, 2), -1, seq(320, "9", 3)),
         estado(1, 1, 2), {FaltamLinhas}},
        {"Unibanco under CNAB 240 measures 320", 409, "CNAB 240", sequenciado(320, 2), estado(1, 1, 2), {}},
        {"Citibank five payments and a count of 5", 745, "CNAB 600", citibank(5, "000000000000005"), estado(0, 0, 0), {}},
        {"Citibank count of 4", 745, "CNAB 600", citibank(5, "000000000000004"), estado(0, 0, 0), {FaltamLinhas}},
        {"Citibank last line not a trailer", 745, "CNAB 600", troca(citibank(2, "000000000000002"), -1, pay(600, 4)),
         estado(0, 0, 0), {trailer(3)}},
        {"Citibank short payment line", 745, "CNAB 600", troca(citibank(3, "000000000000003"), 2, pay(599, 4)),
         estado(0, 0, 0), {Tamanho3}},
        {"Citibank other lines are not measured", 745, "CNAB 600",
         troca(citibank(3, "000000000000003"), 0, QByteArray("XYZ")), estado(0, 0, 0), {}},
        {"Citibank under CNAB 240 measures 240", 745, "CNAB 240", citibank(1, "000000000000001"), estado(0, 0, 0), {Tamanho1}},
        {"Safra checks its records' numbers, length and total", 422, "CNAB 400", {registro(400, {{1, "X"}}), registro(400, {})},
         estado(7, 1, 0, "5", "6"), {numero(1, 395, 400), Total}},
        {"Santander checks length, numbering and total only", 33, "CNAB 240", {detalhe("033", 1), detalhe("033", 2)},
         estado(7, 1, 0), {}},
        {"Santander wrong length", 33, "CNAB 240", {detalhe("033", 1), registro(400, {})}, estado(0, 0, 0),
         {QStringLiteral("Arquivo com erro na linha 2 (Tamanho inválido).\rTente gerá-lo novamente!")}},
        {"unknown bank and layout fail at line 1", 999, "CNAB 999", {registro(10, {})}, estado(0, 0, 0), {Tamanho1}},
    };
    for (const auto& c : cases)
        verifica(c);
}

TEST_F(Checker, EveryLayoutThatNumbersItsRecordsHasThemChecked)
{
    // A record whose own number is not its place: the first one is named,
    // whatever else the file gets right.
    const auto safra = [](std::initializer_list<int> numeros) {
        // Writes nothing but the number at 395-400, which is enough for a Safra file to pass: no
        // header or trailer type is looked for in these cases.
        Linhas l;
        for (int n : numeros) {
            const QByteArray s = QByteArray::number(n).rightJustified(6, '0');
            l.push_back(registro(400, {{395, s.constData()}}));
        }
        return l;
    };
    const Case cases[] = {
        {"PAG-FOR detail with a wrong number", 237, "CNAB 500", troca(sequenciado(500, 3), 2, seq(500, "1", 7)),
         estado(0, 0, 3), {numero(3, 495, 500)}},
        {"PAG-FOR detail numbers swapped", 237, "CNAB 500",
         troca(troca(sequenciado(500, 3), 1, seq(500, "1", 3)), 2, seq(500, "1", 2)), estado(0, 0, 3),
         {numero(2, 495, 500)}},
        {"PAG-FOR detail number in letters", 237, "CNAB 500", troca(sequenciado(500, 2), 1, registro(500, {{1, "1"}, {495, "00000A"}})),
         estado(0, 0, 2), {numero(2, 495, 500)}},
        {"Unibanco detail with a wrong number", 409, "CNAB 320", troca(sequenciado(320, 2), 2, seq(320, "2", 2)),
         estado(1, 1, 2), {numero(3, 315, 320)}},
        {"Safra numbered 1 to 3", 422, "CNAB 400", safra({1, 2, 3}), estado(0, 0, 0), {}},
        {"Safra detail with a wrong number", 422, "CNAB 400", safra({1, 3, 3}), estado(0, 0, 0), {numero(2, 395, 400)}},
        {"Safra trailer with a wrong number", 422, "CNAB 400", safra({1, 2, 2}), estado(0, 0, 0), {numero(3, 395, 400)}},
        {"Safra under another layout is not numbered", 422, "CNAB 240", {registro(240, {})}, estado(0, 0, 0), {}},
        {"Citibank payment with a wrong number", 745, "CNAB 600", troca(citibank(3, "000000000000003"), 1, pay(600, 2)),
         estado(0, 0, 0), {numero(2, 41, 48, 3)}},
    };
    for (const auto& c : cases)
        verifica(c);
}

TEST_F(Checker, Cnab240DetailsAreNumberedWithinTheirLote)
{
    // Details numbered from 1 in each lote at 9-13; the first wrong one is
    // named with the number it should carry. The headers and trailers
    // carry none.
    const Case cases[] = {
        {"two lotes, each from 1", 1, "CNAB 240", cnab240("001", {{{1, "A"}, {2, "B"}, {3, "A"}}, {{1, "J"}, {2, "J"}}}),
         estado(11, 6, 5), {}},
        {"numbers swapped", 1, "CNAB 240", cnab240("001", {{{1, "A"}, {3, "B"}, {2, "A"}}}), estado(6, 3, 3),
         {numero(4, 9, 13, 2)}},
        {"a number skipped", 341, "CNAB 240", cnab240("341", {{{1, "A"}, {2, "B"}, {4, "A"}}}), estado(6, 3, 3),
         {numero(5, 9, 13, 3)}},
        {"numbers restarted inside a lote", 356, "CNAB 240", cnab240("356", {{{1, "A"}, {2, "B"}, {1, "A"}, {2, "B"}}}),
         estado(7, 3, 4), {numero(5, 9, 13, 3)}},
        {"second lote goes on from the first", 237, "CNAB 240", cnab240("237", {{{1, "A"}, {2, "B"}}, {{3, "J"}}}),
         estado(8, 5, 3), {numero(7, 9, 13, 1)}},
        {"a detail without a number", 1, "CNAB 240", troca(cnab240("001", 2), 3, cnab("001", "3")), estado(6, 4, 2),
         {numero(4, 9, 13, 2)}},
        {"generic writer's bank", 756, "CNAB 240", cnab240("756", {{{1, "A"}, {1, "B"}}}), estado(0, 0, 0),
         {numero(4, 9, 13, 2)}},
        {"Santander", 33, "CNAB 240", cnab240("033", {{{1, "N"}, {2, "B"}}, {{1, "O"}, {3, "B"}}}), estado(0, 0, 0),
         {numero(8, 9, 13, 2)}},
        // HSBC numbers items: B and D carry their A's number.
        {"HSBC items", 399, "CNAB 240", cnab240("399", {{{1, "A"}, {1, "B"}, {1, "D"}, {2, "A"}, {2, "B"}}, {{1, "J"}, {2, "J"}}}),
         estado(13, 6, 7), {}},
        {"HSBC segment B numbered as a record", 399, "CNAB 240", cnab240("399", {{{1, "A"}, {2, "B"}}}), estado(6, 4, 2),
         {numero(4, 9, 13, 1)}},
        {"HSBC items numbers skipped", 399, "CNAB 240", cnab240("399", {{{1, "A"}, {1, "B"}, {3, "A"}, {3, "B"}}}),
         estado(7, 3, 4), {numero(5, 9, 13, 2)}},
        {"a header failure still ends the check first", 1, "CNAB 240",
         troca(cnab240("001", {{{2, "A"}}}), 0, cnab("341", "0")), estado(0, 0, 0), {Header}},
    };
    for (const auto& c : cases)
        verifica(c);
}

// The code each segment J (a boleto) and O (a bill) carries from position 18
// must hold by its own check digits, or the bank cannot pay it however right
// the rest of the file: each one that fails is named with its line, after the
// numbering and before the counts.
TEST_F(Checker, EachBoletoAndBillCodeHoldsByItsCheckDigits)
{
    // Number 00001 is fixed, so the record fits only as the first detail of a lote; elsewhere it
    // would draw a numbering message as well.
    const auto comCodigo = [](const char* banco, const char* segmento, const char* codigo) {
        return registro(240, {{1, banco}, {8, "3"}, {9, "00001"}, {14, segmento}, {18, codigo}});
    };
    const auto umDetalhe = [&](const char* banco, const char* segmento, const char* codigo) {
        return troca(cnab240(banco, {{{1, segmento}}}), 2, comCodigo(banco, segmento, codigo));
    };
    // The code must be given just as the record carries it, since the message quotes it in full.
    const auto boleto = [](const char* codigo, int linha) {
        return QStringLiteral("O código de barras %1 do segmento J (posições 18 a 61) não confere com seu dígito "
                              "verificador (linha %2)! O banco não pagaria o título.")
            .arg(QLatin1String(codigo))
            .arg(linha);
    };
    const auto conta = [](const char* codigo, int linha) {
        return QStringLiteral("O código de barras %1 do segmento O (posições 18 a 61) não confere com seu dígito "
                              "verificador (linha %2)! O banco não pagaria o título.")
            .arg(QLatin1String(codigo))
            .arg(linha);
    };
    // One digit of the value changed, the general digit left as it was.
    const char* const boletoAlterado = "23797102800000410013381090001234567800123450";
    // The last digit changed.
    const char* const contaAlterada = "85800000035204101790011222333000181202503004";
    // The bill's typed line (Itaú's O carries it at 18-65), and the same line
    // with its first block digit changed.
    const char* const linhaDaConta = "858000000356204101790010122233300012812025030030";
    // The twelfth digit is the check digit of the first eleven, 85800000035: they weigh 82, which
    // leaves 5 when divided by 11, and 11 - 5 = 6. Here it is 7, while the bar code inside the
    // line is untouched, so the block digits have to be tested on their own.
    const char* const linhaAlterada = "858000000357204101790010122233300012812025030030";
    const QString linhaItau =
        QStringLiteral("A linha digitável %1 do segmento O (posições 18 a 65) não confere com seus dígitos verificadores "
                       "(linha 3)! O banco não pagaria o título.")
            .arg(QLatin1String(linhaAlterada));
    // The changed digit of the boleto adds 3 to a weighted sum of 576; 579 leaves 7, which asks
    // for a general digit of 4 where the code still has 7. The bill's last digit raises 396 to
    // 398, which asks for 9 where it has 0. A segment J takes a boleto's code only, so a bill's
    // code that holds is still refused there, while an O accepts either kind.
    const Case cases[] = {
        {"boleto that holds", 1, "CNAB 240", umDetalhe("001", "J", BoletoQueConfere), estado(5, 4, 1), {}},
        {"boleto with a digit changed", 1, "CNAB 240", umDetalhe("001", "J", boletoAlterado), estado(5, 4, 1),
         {boleto(boletoAlterado, 3)}},
        {"boleto of another bank in the file", 237, "CNAB 240", umDetalhe("237", "J", BoletoQueConfere),
         estado(0, 0, 0), {}},
        {"bill's code in a J", 1, "CNAB 240", umDetalhe("001", "J", ContaQueConfere), estado(5, 4, 1),
         {boleto(ContaQueConfere, 3)}},
        {"J-52 carries no code", 1, "CNAB 240", umDetalhe("001", "J", "52"), estado(5, 4, 1), {}},
        {"PIX J carries zeros", 1, "CNAB 240", umDetalhe("001", "J", QByteArray(44, '0').constData()),
         estado(5, 4, 1), {}},
        {"J with blanks for a code", 1, "CNAB 240", umDetalhe("001", "J", ""), estado(5, 4, 1),
         {QStringLiteral("O segmento J não traz o código de barras do boleto (posições 18 a 61) (linha 3)! "
                         "O banco não pagaria o título.")}},
        {"bill that holds", 1, "CNAB 240", umDetalhe("001", "O", ContaQueConfere), estado(5, 4, 1), {}},
        {"bill with a digit changed", 1, "CNAB 240", umDetalhe("001", "O", contaAlterada), estado(5, 4, 1),
         {conta(contaAlterada, 3)}},
        {"boleto's code in an O holds by its own digit", 756, "CNAB 240", umDetalhe("756", "O", BoletoQueConfere),
         estado(0, 0, 0), {}},
        {"Itaú bill's typed line that holds", 341, "CNAB 240", umDetalhe("341", "O", linhaDaConta), estado(0, 0, 0),
         {}},
        {"Itaú bill's typed line with a block digit changed", 341, "CNAB 240", umDetalhe("341", "O", linhaAlterada),
         estado(0, 0, 0), {linhaItau}},
        {"another segment is not read for a code", 1, "CNAB 240", umDetalhe("001", "A", boletoAlterado),
         estado(5, 4, 1), {}},
        {"each code named in line order, after the numbering and before the count", 1, "CNAB 240",
         troca(troca(cnab240("001", {{{1, "J"}, {3, "O"}}}), 2, comCodigo("001", "J", boletoAlterado)), 3,
               registro(240, {{1, "001"}, {8, "3"}, {9, "00003"}, {14, "O"}, {18, contaAlterada}})),
         estado(6, 4, 3), {numero(4, 9, 13, 2), boleto(boletoAlterado, 3), conta(contaAlterada, 4), QuantidadeBB}},
    };
    for (const auto& c : cases)
        verifica(c);
}

TEST_F(Checker, LinesAreCountedInCp1252Characters)
{
    // "Ç" is one byte in the file; LF alone also ends a line.
    Linhas l = cnab240("001", 1);
    // C7 is that letter in CP1252. One byte replaces one byte, so the record stays at 240; the
    // same letter in UTF-8 would take two and make it 241.
    l[2] = detalhe("001", 1).replace(20, 1, "\xC7");
    TRemessaEstado e = estado(5, 4, 1);
    // No callback is passed here: that argument is optional.
    EXPECT_TRUE(VerificaArquivoRemessa(1, QStringLiteral("CNAB 240"), escreve(l, "\n"), e).Aprovado);
}

// Files of several megabytes, read in blocks: a CR LF split between two
// blocks (nine lines ending in LF alone put line 4333's CR on the last byte
// of the first MiB) ends one line, and a line longer than a block is read
// whole.
TEST_F(Checker, LargeFilesAreReadAcrossBlocks)
{
    // Unlike Case, this lets the line endings differ within one file, which escreve cannot do.
    struct Grande {
        const char* name;
        int banco;
        const char* leiaute;
        Linhas linhas;
        int soLF;  // the first lines that end in LF alone
        TRemessaEstado estado;
        QStringList mensagens;
    };
    Linhas longa = citibank(3, "000000000000003");
    // The long line does not begin with PAY, so its length is not held against it. The trailer's
    // count of 3 must still agree, which fails if the line is split or lost.
    longa[0] = QByteArray(3 << 20, 'X');
    Linhas errada = cnab240("001", 9000);
    errada[8000] += ' ';
    const Grande cases[] = {
        {"CR LF across the first block's end", 1, "CNAB 240", cnab240("001", 4400), 9, estado(4404, 4, 4400), {}},
        {"line 8001 of 9004 too long", 1, "CNAB 240", errada, 0, estado(9004, 4, 9000),
         {QStringLiteral("Arquivo com erro na linha 8001 (Tamanho inválido).\rTente gerá-lo novamente!")}},
        {"first line of 3 MiB", 745, "CNAB 600", longa, 0, estado(0, 0, 0), {}},
    };
    for (const auto& c : cases) {
        QByteArray dados;
        for (size_t i = 0; i < c.linhas.size(); ++i)
            dados += c.linhas[i] + (int(i) < c.soLF ? "\n" : "\r\n");
        const QString caminho = dir.filePath(QStringLiteral("GRANDE.REM"));
        // The same name serves every case, so Truncate has to clear the file before it.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dados);
        // The file object is still in scope when the checker runs, so it must be closed here for
        // its buffered bytes to be on disk.
        f.close();
        TRemessaEstado e = c.estado;
        const TVerificacaoRemessa r = VerificaArquivoRemessa(c.banco, QString::fromLatin1(c.leiaute), caminho, e);
        EXPECT_EQ(r.Mensagens, c.mensagens) << c.name;
    }
}

// When the checker throws there is no result to read, so the callback is the one way to see the
// messages found before that.
TEST_F(Checker, FieldThatIsNoNumberRaisesAfterTheMessagesFound)
{
    struct Raise { const char* name; int banco; const char* leiaute; Linhas linhas; QStringList antes; };
    // The first case is also one byte too long, and its length message must arrive before the bank
    // code is converted and raises. An empty field raises too, as in the file of one line, which
    // has no second record to read a lote header from, and in the empty file.
    const Raise cases[] = {
        {"letters in the bank code", 1, "CNAB 240", troca(cnab240("001", 1), 0, cnab("0A1", "0") + ' '), {Tamanho1}},
        {"file of one line: empty lote header", 341, "CNAB 240", {cnab("341", "0")}, {}},
        {"letter as the trailer's record type", 399, "CNAB 240", troca(cnab240("399", 1), -1, cnab("399", "Z")), {}},
        {"PAG-FOR trailer count with blanks", 237, "CNAB 500", troca(sequenciado(500, 1), -1, registro(500, {{1, "9"}})), {}},
        {"Citibank count with letters", 745, "CNAB 600", citibank(1, "ABC"), {}},
        {"empty file", 409, "CNAB 320", {}, {}},
    };
    for (const auto& c : cases) {
        TRemessaEstado e = estado(0, 0, 0);
        QStringList vistas;
        EXPECT_THROW(VerificaArquivoRemessa(c.banco, QString::fromLatin1(c.leiaute), escreve(c.linhas), e,
                                            [&](const QString& m) { vistas << m; }),
                     EConvertError)
            << c.name;
        EXPECT_EQ(vistas, c.antes) << c.name;
        // The state is passed by reference and outlives the exception, so the error flag has to be
        // set even though the call never returns.
        EXPECT_EQ(e.ErroArquivoRemessa, 1) << c.name;
    }
}

// A file that cannot be opened raises a different exception from a field that cannot be converted,
// so a caller can tell the two apart. Nothing in this test creates the name it asks for.
TEST_F(Checker, MissingFileIsAnInputOutputError)
{
    TRemessaEstado e;
    EXPECT_THROW(VerificaArquivoRemessa(1, QStringLiteral("CNAB 240"), dir.filePath(QStringLiteral("nada.REM")), e),
                 EInOutError);
}
