#pragma once
// Sources of the fields of the files written from the host's queries, for any
// writer's context that holds the paying account (Parametro) and the item
// (Item) on their current rows, and the treatments the layouts name.
#include "platform/app/Currency.h"
#include "platform/db/DataSet.h"
#include "remittance/layout/FormatacaoRemessa.h"
#include "framework/RotinasTexto.h"
#include "platform/app/Cp1252.h"
#include "remittance/layout/PlanoRegistro.h"

#include <zorva/errors.h>

#include <type_traits>

namespace fontes {

inline const layout::Tratamentos Corta{layout::Tratamento::Corta};
inline const layout::Tratamentos DigitosCorta{layout::Tratamento::Digitos, layout::Tratamento::Corta};
// A number or code whose cut would change it: only the zeros on its left that
// do not fit go, and one still longer than its field is refused by the
// validation (the line would widen).
inline const layout::Tratamentos Inteiro{layout::Tratamento::ZerosAMais};
inline const layout::Tratamentos DigitosInteiros{layout::Tratamento::Digitos, layout::Tratamento::ZerosAMais};
// A code written as text, never cut: only the blanks on its right that do
// not fit go.
inline const layout::Tratamentos Codigo{layout::Tratamento::BrancosAMais};
// Upper case without accents.
inline const layout::Tratamentos Plano{layout::Tratamento::Maiusculas, layout::Tratamento::SemAcentos};
// Cut to the width, upper case without accents.
inline const layout::Tratamentos Nome{layout::Tratamento::Corta, layout::Tratamento::Maiusculas,
                                      layout::Tratamento::SemAcentos};

// The tables name their columns by literals, found once per data set.
inline QString texto(const TDataSet* ds, const char* coluna) { return ds->FieldByStaticName(coluna)->AsString(); }
// The same text without a copy of its own, for code that only reads it; it
// lasts while the row and Spare stay as they are.
inline const QString& textoRef(const TDataSet* ds, const char* coluna, QString& Spare)
{
    return ds->StaticStringRef(coluna, Spare);
}
inline Currency dinheiro(const TDataSet* ds, const char* coluna) { return ds->FieldByStaticName(coluna)->AsCurrency(); }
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
// An amount in centavos, never cut: one that does not fit widens the line.
template <class C>
typename layout::Campos<C>::Fonte centavos(Currency (*valor)(const C&))
{
    return layout::FonteNaLinha<C>{[valor](const C& c, QString& l) { AnexaCentavos(l, valor(c)); }};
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

// The first character of Texto that Windows-1252, the files' code page, does
// not have (a letter of no base letter, a symbol, an ideogram), or an empty
// text: the file would carry "?" in its place.
inline QString CaractereForaDoArquivo(const QString& Texto)
{
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const char16_t u = Texto[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        const qsizetype n = QChar::isHighSurrogate(u) && i + 1 < Texto.size() ? 2 : 1;
        const QString c = Texto.mid(i, n);
        bool ok = false;
        toCp1252(c, &ok);
        if (!ok)
            return c;
        i += n - 1;
    }
    return {};
}

// Each field of the record that the item's values would widen, as the message
// Mensagem(field, characters its content takes) gives for it; a field whose
// content cannot be written (a negative amount), as Mensagem(field, -1)
// followed by the reason; a field with a character the file's code page does
// not have (and no letter to stand for it), as the message that names it.
template <class C, class M>
    requires std::is_invocable_r_v<QString, M, const layout::Campo<C>&, qsizetype>
QStringList ValoresQueNaoCabem(const layout::Registro<C>& registro, const C& contexto, M Mensagem)
{
    QStringList r;
    QString conteudo;
    for (const layout::Campo<C>& campo : registro.Campos) {
        if (campo.Forma != layout::Formato::N && campo.Forma != layout::Formato::A)
            continue;
        conteudo.truncate(0);
        try {
            layout::RenderizaCampo(campo, contexto, conteudo);
        } catch (const EConvertError& e) {
            r << Mensagem(campo, -1) + QLatin1Char(' ') + e.Message();
            continue;
        }
        if (conteudo.size() > campo.Largura())
            r << Mensagem(campo, conteudo.size());
        if (const QString c = CaractereForaDoArquivo(conteudo); !c.isEmpty())
            r << QStringLiteral("O conteúdo de %1 (posições %2 a %3) tem o caractere \"%4\", que o arquivo do banco não "
                                "aceita: corrija o cadastro!")
                     .arg(campo.Descricao)
                     .arg(campo.Inicio)
                     .arg(campo.Fim)
                     .arg(c);
    }
    return r;
}

// The same with one text for every field: "%1" the field, "%2" and "%3" its
// positions.
template <class C>
QStringList ValoresQueNaoCabem(const layout::Registro<C>& registro, const C& contexto, const QString& mensagem)
{
    return ValoresQueNaoCabem(registro, contexto, [&](const layout::Campo<C>& campo, qsizetype) {
        return mensagem.arg(campo.Descricao).arg(campo.Inicio).arg(campo.Fim);
    });
}

}  // namespace fontes
