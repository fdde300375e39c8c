#pragma once
// Sources of the fields of the files written from the host's queries, for any
// writer's context that holds the paying account (Parametro) and the item
// (Item) on their current rows (the lote, Lote, and the batch, Pagamento, for
// the sources that read them), and the treatments the layouts name: the one
// vocabulary of every layout's tables.
//
// It is all a table's author includes: how a record is rendered, and the
// check of an item's values against its records before a byte is written,
// are the rendering code's (PlanoRegistro.h, ValidacaoRegistro.h).
#include "platform/app/Currency.h"
#include "platform/db/DataSet.h"
#include "remittance/layout/FormatacaoRemessa.h"
#include "framework/RotinasTexto.h"
#include "remittance/layout/CodigoBarrasItem.h"
#include "remittance/layout/EscritaRegistro.h"
#include "remittance/layout/LayoutRegistro.h"

#include <zorva/errors.h>

#include <optional>
#include <type_traits>

namespace fontes {

inline const layout::Tratamentos Corta{layout::Tratamento::Corta};
inline const layout::Tratamentos DigitosCorta{layout::Tratamento::Digitos, layout::Tratamento::Corta};
// A number or code whose cut would change it: only the zeros on its left that
// do not fit go, and one still longer than its field is refused by the
// validation (the line would widen).
inline const layout::Tratamentos Inteiro{layout::Tratamento::ZerosAMais};
inline const layout::Tratamentos DigitosInteiros{layout::Tratamento::Digitos, layout::Tratamento::ZerosAMais};
// Upper case, and only the zeros on its left that do not fit go: a check
// digit of one numeric place.
inline const layout::Tratamentos InteiroU{layout::Tratamento::Maiusculas, layout::Tratamento::ZerosAMais};
// A code written as text, never cut: only the blanks on its right that do
// not fit go.
inline const layout::Tratamentos Codigo{layout::Tratamento::BrancosAMais};
// Upper case without accents.
inline const layout::Tratamentos Plano{layout::Tratamento::Maiusculas, layout::Tratamento::SemAcentos};
// Cut to the width, upper case without accents.
inline const layout::Tratamentos Nome{layout::Tratamento::Corta, layout::Tratamento::Maiusculas,
                                      layout::Tratamento::SemAcentos};
inline const layout::Tratamentos U{layout::Tratamento::Maiusculas};
// The digits of a number or code, never cut: one that does not fit is refused.
inline const layout::Tratamentos Digitos{layout::Tratamento::Digitos};
inline const layout::Tratamentos RCortaU{layout::Tratamento::SemAcentos, layout::Tratamento::Corta,
                                         layout::Tratamento::Maiusculas};
inline const layout::Tratamentos CortaRU{layout::Tratamento::Corta, layout::Tratamento::SemAcentos,
                                         layout::Tratamento::Maiusculas};
inline const layout::Tratamentos RU{layout::Tratamento::SemAcentos, layout::Tratamento::Maiusculas};
inline const layout::Tratamentos CodigoRU{layout::Tratamento::SemAcentos, layout::Tratamento::Maiusculas,
                                          layout::Tratamento::BrancosAMais};

// Whether Valor is one of the texts of Lista. The lists' lengths are known
// where they are written, so a text of another length is passed over without
// a comparison.
inline bool em(const QString& valor, std::initializer_list<QStringView> lista)
{
    for (QStringView v : lista)
        if (valor == v)
            return true;
    return false;
}

// The tables name their columns by literals, found once per data set.
inline QString texto(const TDataSet* ds, const char* coluna) { return ds->FieldByStaticName(coluna)->AsString(); }
// The same text without a copy of its own, for code that only reads it; it
// lasts while the row and Spare stay as they are.
inline const QString& textoRef(const TDataSet* ds, const char* coluna, QString& Spare)
{
    return ds->StaticStringRef(coluna, Spare);
}
inline Currency dinheiro(const TDataSet* ds, const char* coluna) { return ds->FieldByStaticName(coluna)->AsCurrency(); }
inline QDateTime momento(const TDataSet* ds, const char* coluna) { return ds->FieldByStaticName(coluna)->AsDateTime(); }

// Number: the column read as a number and written as its shortest decimal
// text ("02" gives "2"); a null or empty value reads as 0.
QString numero(const QString& valor);
// The same written at the end of the line.
void AnexaNumero(QString& linha, const QString& valor);
// Whether numero(Valor) is N, without a text of its own.
bool NumeroIgual(const QString& valor, QStringView n);
// The i-th character of a text, or nothing.
QString caractere(const QString& s, int i);
// "1" for a person ("F"), "2" for anything else.
QString tipoPessoa(const QString& tipo);
// The column's amounts over every row, the data set left on its first: what a
// trailer will carry, known before the file is written.
inline Currency SomaDaColuna(TDataSet& Itens, const char* Coluna)
{
    Currency soma;
    for (Itens.First(); !Itens.Eof(); Itens.Next())
        soma += dinheiro(&Itens, Coluna);
    Itens.First();
    return soma;
}

// Written at the end of the line as the text functions of the same name would
// give them, without a text of their own.

// What was written from Inicio on without the blanks at its ends (trimmed()).
inline void AparaDesde(QString& l, qsizetype inicio)
{
    const QChar* d = l.constData();
    qsizetype fim = l.size();
    while (fim > inicio && d[fim - 1].isSpace())
        --fim;
    qsizetype comeco = inicio;
    while (comeco < fim && d[comeco].isSpace())
        ++comeco;
    layout::EncurtaLinha(l, fim);
    if (comeco > inicio)
        l.remove(inicio, comeco - inicio);
}
inline void AnexaAparado(QString& l, const QString& s) { layout::Anexa(l, layout::Aparado(s)); }
// A column's text written into the line, as it is, trimmed or as its digits in
// Casas places, without a copy of the text.
inline void AnexaDoItem(QString& l, const TDataSet* ds, const char* coluna)
{
    QString spare;
    layout::Anexa(l, textoRef(ds, coluna, spare));
}
inline void AnexaAparadoDoItem(QString& l, const TDataSet* ds, const char* coluna)
{
    QString spare;
    AnexaAparado(l, textoRef(ds, coluna, spare));
}
inline void AnexaNumeroDoItem(QString& l, const TDataSet* ds, const char* coluna, int Casas)
{
    QString spare;
    AnexaNumeroComCasas(l, textoRef(ds, coluna, spare), Casas);
}
// A postal code column as eight digits (more are kept), its positions De to
// De+Casas-1 (counted from 0), written into the line.
inline void AnexaDigitosDoCep(QString& l, const TDataSet* ds, const char* coluna, int De, int Casas)
{
    const qsizetype inicio = l.size();
    AnexaNumeroDoItem(l, ds, coluna, 8);
    QChar* p = l.data() + inicio;
    std::copy(p + De, p + De + Casas, p);
    layout::EncurtaLinha(l, inicio + Casas);
}
// RemoveAcentos on what was written from Inicio on.
inline void SemAcentosDesde(QString& l, qsizetype inicio)
{
    static const layout::Tratamentos semAcentos{layout::Tratamento::SemAcentos};
    layout::TrataNaLinha(l, inicio, semAcentos, 0);
}
// The orders a date is written in.
enum class FormaData { DDMMAA, DDMMAAAA, AAAAMMDD };
// The day, month and year of a date of the years 1 to 9999, as
// QDate::getDate gives them, from its Julian day by the civil-from-days
// arithmetic (proleptic Gregorian, counted in eras of 400 years from the 1st
// of March of year 0, so that the leap day ends a year); false, with nothing
// set, for any other date (an invalid one included).
inline bool DiaMesAno(const QDate& d, int& dia, int& mes, int& ano)
{
    // The Julian days of 0001-01-01 and 9999-12-31 (an invalid date's is
    // below every valid one's).
    const qint64 jd = d.toJulianDay();
    if (jd < 1721426 || jd > 5373484)
        return false;
    // Days since 0000-03-01; every date here is in the eras from 0 on.
    const auto z = quint32(jd - 1721120);
    const quint32 era = z / 146097;
    const quint32 doEra = z - era * 146097;
    const quint32 anoDaEra = (doEra - doEra / 1460 + doEra / 36524 - doEra / 146096) / 365;
    const quint32 doAno = doEra - (365 * anoDaEra + anoDaEra / 4 - anoDaEra / 100);
    const quint32 mesDesdeMarco = (5 * doAno + 2) / 153;
    dia = int(doAno - (153 * mesDesdeMarco + 2) / 5 + 1);
    mes = int(mesDesdeMarco < 10 ? mesDesdeMarco + 3 : mesDesdeMarco - 9);
    ano = int(anoDaEra + era * 400 + (mes <= 2));
    return true;
}
// A date in that order, as QDate::toString gives it ("ddMMyy", "ddMMyyyy",
// "yyyyMMdd").
inline void AnexaData(QString& l, const QDate& d, FormaData forma)
{
    int ano = 0, mes = 0, dia = 0;
    if (!DiaMesAno(d, dia, mes, ano)) {
        l.append(d.toString(forma == FormaData::DDMMAA     ? u"ddMMyy"
                            : forma == FormaData::DDMMAAAA ? u"ddMMyyyy"
                                                           : u"yyyyMMdd"));
        return;
    }
    QChar* p = layout::EstendeLinha(l, forma == FormaData::DDMMAA ? 6 : 8);
    auto dois = [&](int n) {
        layout::EscreveDoisDigitos(p, unsigned(n));
        p += 2;
    };
    if (forma == FormaData::AAAAMMDD) {
        dois(ano / 100);
        dois(ano % 100);
        dois(mes);
        dois(dia);
    } else {
        dois(dia);
        dois(mes);
        if (forma == FormaData::DDMMAAAA)
            dois(ano / 100);
        dois(ano % 100);
    }
}
// Date: "DDMMYYYY"; a missing date is all zeros.
inline void AnexaDataOuZeros(QString& l, const QDateTime& d)
{
    if (!d.isValid())
        layout::Anexa(l, u"00000000");
    else
        AnexaData(l, d.date(), FormaData::DDMMAAAA);
}
inline QString data(const QDateTime& d)
{
    QString r;
    AnexaDataOuZeros(r, d);
    return r;
}
// A time as QTime::toString gives it with "HHmm", or with "HHmmss" when
// ComSegundos.
inline void AnexaHora(QString& l, const QTime& t, bool ComSegundos)
{
    if (!t.isValid()) {
        layout::Anexa(l, t.toString(ComSegundos ? u"HHmmss" : u"HHmm"));
        return;
    }
    const int partes[3] = {t.hour(), t.minute(), t.second()};
    char b[6];
    for (int i = 0; i < 3; ++i) {
        b[2 * i] = char('0' + partes[i] / 10);
        b[2 * i + 1] = char('0' + partes[i] % 10);
    }
    layout::AnexaLatin1(l, b, ComSegundos ? 6 : 4);
}
// Whether the column's text without the blanks at its ends is one of the
// given ones.
inline bool AparadoEhUm(const TDataSet* ds, const char* coluna, std::initializer_list<const char*> textos)
{
    QString spare;
    const QString& s = textoRef(ds, coluna, spare);
    const QStringView v = layout::Aparado(s);
    for (const char* t : textos)
        if (v == QLatin1StringView(t))
            return true;
    return false;
}

// Written into the line, without a text of their own, each a plain function
// of its column.
template <class C>
typename layout::Campos<C>::Fonte param(const char* coluna)
{
    return layout::FonteNaLinha<C>::De([](const C& c, QString& l, const char* col) { AnexaDoItem(l, c.Parametro, col); },
                                       coluna);
}
template <class C>
typename layout::Campos<C>::Fonte item(const char* coluna)
{
    return layout::FonteNaLinha<C>::De([](const C& c, QString& l, const char* col) { AnexaDoItem(l, c.Item, col); }, coluna);
}
// The item's text without the blanks at its ends.
template <class C>
typename layout::Campos<C>::Fonte itemAparado(const char* coluna)
{
    return layout::FonteNaLinha<C>::De(
        [](const C& c, QString& l, const char* col) { AnexaAparadoDoItem(l, c.Item, col); }, coluna);
}
template <class C>
typename layout::Campos<C>::Fonte lote(const char* coluna)
{
    return layout::FonteNaLinha<C>::De([](const C& c, QString& l, const char* col) { AnexaDoItem(l, c.Lote, col); }, coluna);
}
template <class C>
typename layout::Campos<C>::Fonte constante(const QString& valor)
{
    return layout::FonteConstante<C>{valor};
}
template <class C>
typename layout::Campos<C>::Fonte zeros()
{
    return constante<C>(QStringLiteral("0"));
}
// A numeric field of zeros.
template <class C>
layout::Campo<C> Zeros(int inicio, int fim)
{
    return layout::Campos<C>::N(inicio, fim, QStringLiteral("zeros"), zeros<C>());
}
// The item's first character.
template <class C>
typename layout::Campos<C>::Fonte primeiroDoItem(const char* coluna)
{
    return layout::FonteNaLinha<C>::De(
        [](const C& c, QString& l, const char* col) {
            QString spare;
            layout::Anexa(l, QStringView(textoRef(c.Item, col, spare)).left(1));
        },
        coluna);
}
// A part of the item's boleto as codbar_item::ParteBoleto reads it (stored,
// else from the whole code), whole or its first character.
template <class C>
typename layout::Campos<C>::Fonte parteBoleto(const char* coluna)
{
    return layout::FonteNaLinha<C>::De(
        [](const C& c, QString& l, const char* col) { layout::Anexa(l, codbar_item::ParteBoleto(*c.Item, col)); }, coluna);
}
template <class C>
typename layout::Campos<C>::Fonte primeiroDaParteBoleto(const char* coluna)
{
    return layout::FonteNaLinha<C>::De(
        [](const C& c, QString& l, const char* col) { layout::Anexa(l, QStringView(codbar_item::ParteBoleto(*c.Item, col)).left(1)); },
        coluna);
}
// The I-th character (from 0) of the item's text; nothing past its end.
template <class C>
typename layout::Campos<C>::Fonte caractereDoItem(const char* coluna, int i)
{
    return layout::FonteNaLinha<C>{[coluna, i](const C& c, QString& l) {
        QString spare;
        layout::Anexa(l, QStringView(textoRef(c.Item, coluna, spare)).mid(i, 1));
    }};
}
// A check digit stored in one column where the layout gives it Casas places
// (one, or two for an account digit followed by the agency-account digit):
// place I (from 0) of the text without the blanks at its ends, the last place
// taking all the rest, so that a digit with more characters than its places
// widens the line and is refused by the validation, never cut. Of the item's
// column, or of the paying account's.
template <class C>
typename layout::Campos<C>::Fonte casaDe(const TDataSet* C::*de, const char* coluna, int i, int casas)
{
    return layout::FonteNaLinha<C>{[de, coluna, i, casas](const C& c, QString& l) {
        QString spare;
        const QStringView digito = layout::Aparado(textoRef(c.*de, coluna, spare));
        layout::Anexa(l, i + 1 < casas ? digito.mid(i, 1) : digito.mid(i));
    }};
}
template <class C>
typename layout::Campos<C>::Fonte casaDoDigito(const char* coluna, int i, int casas)
{
    return casaDe<C>(&C::Item, coluna, i, casas);
}
template <class C>
typename layout::Campos<C>::Fonte casaDoDigitoDaConta(const char* coluna, int i, int casas)
{
    return casaDe<C>(&C::Parametro, coluna, i, casas);
}
// The I-th character (from 0) of what another source gives, or nothing.
template <class C>
typename layout::Campos<C>::Fonte primeiro(typename layout::Campos<C>::Fonte fonte, int i)
{
    return [fonte = std::move(fonte), i](const C& c) { return caractere(fonte(c), i); };
}
// "1" for a person ("F") in the item's column, "2" for anything else.
template <class C>
typename layout::Campos<C>::Fonte pessoa(const char* coluna)
{
    return layout::FonteNaLinha<C>::De(
        [](const C& c, QString& l, const char* col) {
            QString spare;
            layout::Anexa(l, textoRef(c.Item, col, spare) == u"F" ? u"1" : u"2");
        },
        coluna);
}
// The company's own number of an item: SEQUENCIAL_ITEM_PAGAMENTO trimmed, a
// transfer's with "T" in front, so that the bank's return of transfer 101
// never settles title item 101.
template <class C>
typename layout::Campos<C>::Fonte numeroDaEmpresa()
{
    return layout::FonteNaLinha<C>{[](const C& c, QString& l) {
        QString spare;
        if (textoRef(c.Item, "TIPO", spare) == u"T")
            l.append(u'T');
        AnexaAparadoDoItem(l, c.Item, "SEQUENCIAL_ITEM_PAGAMENTO");
    }};
}
// The digits of the item's number without its leading zeros, which a
// zero-filled field puts back: a RENAVAM of 9 digits stored in 11 ("00" in
// front) fits its 9 positions; one of 11 does not, and is refused.
template <class C>
typename layout::Campos<C>::Fonte digitosSignificativos(const char* coluna)
{
    return layout::FonteNaLinha<C>{[coluna](const C& c, QString& l) {
        QString spare;
        bool inicio = true;
        for (QChar ch : textoRef(c.Item, coluna, spare)) {
            if (ch < u'0' || ch > u'9' || (inicio && ch == u'0'))
                continue;
            inicio = false;
            l.append(ch);
        }
    }};
}
// An item's postal code as eight digits (more are kept), its positions De to
// De+Casas-1 (counted from 0).
template <class C>
typename layout::Campos<C>::Fonte digitosDoCep(const char* coluna, int de, int casas)
{
    return layout::FonteNaLinha<C>{
        [coluna, de, casas](const C& c, QString& l) { AnexaDigitosDoCep(l, c.Item, coluna, de, casas); }};
}
// A source written as a function that writes into the line.
template <class C, class Fn>
typename layout::Campos<C>::Fonte naLinha(Fn escreve)
{
    return layout::FonteNaLinha<C>{std::move(escreve)};
}
// The same of a function of the context and the line alone (a lambda without
// captures, made anew from its type), which the plan calls directly.
template <class C, class Fn>
typename layout::Campos<C>::Fonte naLinhaDireta(Fn)
{
    static_assert(std::is_empty_v<Fn> && std::is_default_constructible_v<Fn>, "a function without state");
    return layout::FonteNaLinha<C>::De([](const C& c, QString& l, const char*) { Fn()(c, l); }, nullptr);
}
// An amount in centavos, zero-filled to Largura and never cut: one that does
// not fit widens the line.
template <class C>
typename layout::Campos<C>::Fonte centavos(int largura, Currency (*valor)(const C&))
{
    return layout::FonteNaLinha<C>{[largura, valor](const C& c, QString& l) { AnexaCentavos(l, valor(c), largura); }};
}
template <class C>
typename layout::Campos<C>::Fonte centavos(Currency (*valor)(const C&))
{
    return centavos<C>(0, valor);
}
// The same of an item's column.
template <class C>
typename layout::Campos<C>::Fonte centavosItem(int largura, const char* coluna)
{
    return layout::FonteNaLinha<C>{
        [largura, coluna](const C& c, QString& l) { AnexaCentavos(l, dinheiro(c.Item, coluna), largura); }};
}
// A date of the item, and the batch's payment date, as data() writes them.
template <class C>
typename layout::Campos<C>::Fonte dataItem(const char* coluna)
{
    return layout::FonteNaLinha<C>{[coluna](const C& c, QString& l) { AnexaDataOuZeros(l, momento(c.Item, coluna)); }};
}
template <class C>
typename layout::Campos<C>::Fonte dataPagamento()
{
    return layout::FonteNaLinha<C>{
        [](const C& c, QString& l) { AnexaDataOuZeros(l, momento(c.Pagamento, "DATA_PAGAMENTO")); }};
}
template <class C>
typename layout::Campos<C>::Fonte numeroRegistro()
{
    return layout::FonteNaLinha<C>{[](const C& c, QString& l) { layout::AnexaInteiro(l, qint64(c.NumeroRegistro)); }};
}

// The item's own number in a numeric field of Largura digits that the bank
// returns, where a letter would break the bank's format: a title item's
// number as it always was (zero-filled to the width), a transfer's "9"
// followed by its number zero-filled to Largura - 1, so that the return of
// transfer 101 never settles title item 101. Numero is the item's number
// as the writer writes it (its digits).
inline void AnexaNumeroComMarca(QString& l, bool Transferencia, QStringView Numero, int Largura)
{
    if (Transferencia) {
        layout::AnexaCaractere(l, u'9');
        layout::AnexaRepetido(l, Largura - 1 - Numero.size(), QLatin1Char('0'));
    }
    layout::Anexa(l, Numero);
}
// What keeps that number from being told apart: a title number of Largura
// significant digits (it would read as a transfer) or a transfer number of
// more than Largura - 1; an empty text when it can be written.
inline QString NumeroSemMarca(bool Transferencia, QStringView Numero, int Inicio, int Fim, const QString& Banco)
{
    const QStringView aparado = layout::Aparado(Numero);
    qsizetype primeiro = 0;
    while (primeiro < aparado.size() && aparado[primeiro] == u'0')
        ++primeiro;
    const qsizetype digitos = aparado.size() - primeiro;
    const qsizetype largura = Fim - Inicio + 1;
    if (Transferencia && digitos > largura - 1)
        return QStringLiteral("O número %1 da transferência não cabe nas posições %2 a %3 do arquivo do %4: depois da "
                              "marca \"9\" de transferência cabem %5 dígitos!")
            .arg(aparado.toString()).arg(Inicio).arg(Fim).arg(Banco).arg(largura - 1);
    if (!Transferencia && digitos >= largura)
        return QStringLiteral("O número %1 do item não cabe nas posições %2 a %3 do arquivo do %4: com %5 dígitos seria "
                              "lido como uma transferência!")
            .arg(aparado.toString()).arg(Inicio).arg(Fim).arg(Banco).arg(largura);
    return {};
}

// A PIX QR text is printable ASCII by its own standard, and is written as
// stored: its first other character (a line end pasted with it, a tab, a
// typographic sign) as the message that refuses it, none when there is none.
inline std::optional<QString> ProblemaTextoQrCode(const QString& qr)
{
    for (qsizetype i = 0; i < qr.size(); ++i) {
        const char16_t u = qr[i].unicode();
        if (u >= 0x20 && u < 0x7F)
            continue;
        QString qual;
        if (u == u'\r' || u == u'\n')
            qual = QStringLiteral("uma quebra de linha");
        else if (u == u'\t')
            qual = QStringLiteral("uma tabulação");
        else {
            char32_t ponto = u;
            if (QChar::isHighSurrogate(u) && i + 1 < qr.size() && qr[i + 1].isLowSurrogate())
                ponto = QChar::surrogateToUcs4(u, qr[i + 1].unicode());
            qual = QStringLiteral("o caractere U+%1").arg(QString::number(uint(ponto), 16).toUpper().rightJustified(4, u'0'));
        }
        return QStringLiteral("Texto do QR Code PIX (PIX_QRCODE) com %1 na posição %2: o QR Code só leva caracteres "
                              "ASCII imprimíveis; copie o texto do QR Code de novo!")
            .arg(qual)
            .arg(i + 1);
    }
    return std::nullopt;
}

// The message that refuses a batch whose total, the sum of what its items
// pay, does not fit the trailer's field at Posicoes: the total named, for the
// batch (its items have nothing to mend).
inline QString TotalDoLoteQueNaoCabe(Currency total, const QString& posicoes, const QString& banco)
{
    return QStringLiteral("O total do lote, %1, não cabe nas posições %2 do trailer do arquivo do %3: divida o lote!")
        .arg(total.toString(2, u','), posicoes, banco);
}

}  // namespace fontes
