#pragma once
// Fixed-width records declared as tables: one field per row, in position order,
// with its positions, format, text treatments and content, as the banks' manuals
// list them. The engine knows nothing of banks. A record is rendered by joining
// its fields filled to their widths; nothing is ever cut unless the field says
// so, so a value that does not fit widens the line and the file checker refuses
// the file instead of a digit being lost.
//
// This is all a table's author reads. How a record is rendered (its plan,
// compiled once, and the writes into one line buffer) is in PlanoRegistro.h,
// included where records are rendered.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace layout {

enum class Formato {
    N,        // digits right-aligned, zeros on the left
    A,        // text left-aligned, blanks on the right
    Brancos,  // only blanks
    Literal,  // a fixed text of exactly the field's width
};

// Treatments applied to the content, in the order the table gives them, before
// the fill.
enum class Tratamento : unsigned char {
    Corta,       // first characters up to the field's width
    // Every letter upper case without its accent (keeps the length). With
    // SemAcentos it marks a text the bank reads: first, before any cut, its
    // letters are composed (a letter pasted with a separate accent) and what
    // shows nothing (a zero-width space, a byte-order mark) is dropped, with
    // any accent no letter took (platform/app/TextoComposto.h).
    Maiusculas,
    SemAcentos,  // accents, symbols and control characters replaced one for one
    Digitos,     // only "0" to "9"
    // The zeros on the left that the width has no room for; never a digit
    // that counts, so a number that does not fit still widens the line.
    ZerosAMais,
    // The blanks on the right that the width has no room for; never a
    // character that counts, so a code that does not fit still widens the line.
    BrancosAMais,
};

// Up to four treatments, kept inline so a record of forty fields costs no
// allocation per field.
class Tratamentos {
public:
    Tratamentos() = default;
    Tratamentos(std::initializer_list<Tratamento> lista)
    {
        if (lista.size() > sizeof(passos_))
            throw std::logic_error("too many treatments for one field");
        for (Tratamento t : lista)
            passos_[n_++] = t;
    }
    const Tratamento* begin() const { return passos_; }
    Tratamento* begin() { return passos_; }
    Tratamento* end() { return passos_ + n_; }
    const Tratamento* end() const { return passos_ + n_; }
    bool empty() const { return n_ == 0; }
    // Only the cut: the one treatment the line's length decides alone.
    bool SoCorta() const { return n_ == 1 && passos_[0] == Tratamento::Corta; }

private:
    Tratamento passos_[4] = {};
    unsigned char n_ = 0;
};

template <class Contexto>
struct Campo {
    int Inicio = 0;  // 1-based, inclusive
    int Fim = 0;
    Formato Forma = Formato::Brancos;
    Tratamentos Passos;
    QString Literal;  // the text of a Literal field
    std::function<QString(const Contexto&)> Conteudo;
    QString Descricao;  // the table's content column, for messages

    int Largura() const { return Fim - Inicio + 1; }
};

// A source that writes its content at the end of the line instead of handing
// back a text of its own; called as a source it gives the same text. One made
// of a plain function and its argument (a column's name) is called by the
// plan without std::function's indirection.
template <class Contexto>
struct FonteNaLinha {
    using Funcao = void (*)(const Contexto&, QString& linha, const char* argumento);

    std::function<void(const Contexto&, QString& linha)> Escreve;
    Funcao Direta = nullptr;
    const char* Argumento = nullptr;

    static FonteNaLinha De(Funcao f, const char* argumento)
    {
        FonteNaLinha r;
        r.Direta = f;
        r.Argumento = argumento;
        return r;
    }
    void EscreveEm(const Contexto& c, QString& linha) const
    {
        if (Direta)
            Direta(c, linha, Argumento);
        else
            Escreve(c, linha);
    }
    QString operator()(const Contexto& c) const
    {
        QString s;
        EscreveEm(c, s);
        return s;
    }
};

// A source whose text is always the same: the plan writes its field, filled
// and treated, once, among the record's constant runs.
template <class Contexto>
struct FonteConstante {
    QString Texto;
    QString operator()(const Contexto&) const { return Texto; }
};

template <class Contexto>
class Plano;

// The plan of a record, compiled on its first rendering (PlanoRegistro.h) and
// kept with it. A copy of the record starts without one (a variant changes its
// fields), and a field list replaced or resized after it was compiled gets a
// new one.
template <class Contexto>
class PlanoGuardado {
public:
    PlanoGuardado() = default;
    PlanoGuardado(const PlanoGuardado&) {}
    PlanoGuardado(PlanoGuardado&&) noexcept {}
    PlanoGuardado& operator=(const PlanoGuardado&)
    {
        plano_.reset();
        return *this;
    }
    PlanoGuardado& operator=(PlanoGuardado&&) noexcept
    {
        plano_.reset();
        return *this;
    }
    const Plano<Contexto>& De(const std::vector<Campo<Contexto>>& campos) const;

private:
    // Deleted by the function the plan was made with, so a table is declared,
    // copied and destroyed where the plan is not known.
    using Guardado = std::unique_ptr<Plano<Contexto>, void (*)(Plano<Contexto>*)>;
    mutable Guardado plano_{nullptr, nullptr};
};

template <class Contexto>
struct Registro {
    QString Nome;
    int Largura = 0;
    std::vector<Campo<Contexto>> Campos;
    PlanoGuardado<Contexto> Compilado{};
};

// Builders that read like the rows of a layout table:
//   using F = layout::Campos<Contexto>;
//   F::N(53, 57, "CODIGO_AGENCIA", agencia, {Tratamento::Corta})
template <class C>
struct Campos {
    using Fonte = std::function<QString(const C&)>;

    static Campo<C> Literal(int inicio, int fim, const QString& texto)
    {
        Campo<C> c = vazio(inicio, fim, Formato::Literal, QLatin1Char('"') + texto + QLatin1Char('"'));
        c.Literal = texto;
        return c;
    }
    static Campo<C> Brancos(int inicio, int fim) { return vazio(inicio, fim, Formato::Brancos, QStringLiteral("Brancos")); }
    static Campo<C> N(int inicio, int fim, const QString& descricao, Fonte conteudo, Tratamentos passos = {})
    {
        return comConteudo(inicio, fim, Formato::N, descricao, std::move(conteudo), passos);
    }
    static Campo<C> A(int inicio, int fim, const QString& descricao, Fonte conteudo, Tratamentos passos = {})
    {
        return comConteudo(inicio, fim, Formato::A, descricao, std::move(conteudo), passos);
    }

private:
    static Campo<C> vazio(int inicio, int fim, Formato forma, const QString& descricao)
    {
        Campo<C> c;
        c.Inicio = inicio;
        c.Fim = fim;
        c.Forma = forma;
        c.Descricao = descricao;
        return c;
    }
    static Campo<C> comConteudo(int inicio, int fim, Formato forma, const QString& descricao, Fonte conteudo,
                                Tratamentos passos)
    {
        Campo<C> c = vazio(inicio, fim, forma, descricao);
        c.Passos = passos;
        c.Conteudo = std::move(conteudo);
        return c;
    }
};

// A variant of a record: every field of the base that overlaps one of the new
// fields gives way to them. The variant must still cover the record whole
// (ProblemasDoRegistro says so when it does not).
template <class C>
Registro<C> Variante(Registro<C> base, const QString& nome, std::vector<Campo<C>> novos)
{
    auto sobrepoe = [&](const Campo<C>& c) {
        return std::any_of(novos.begin(), novos.end(),
                           [&](const Campo<C>& n) { return c.Inicio <= n.Fim && n.Inicio <= c.Fim; });
    };
    std::erase_if(base.Campos, sobrepoe);
    for (Campo<C>& n : novos)
        base.Campos.push_back(std::move(n));
    std::stable_sort(base.Campos.begin(), base.Campos.end(),
                     [](const Campo<C>& a, const Campo<C>& b) { return a.Inicio < b.Inicio; });
    base.Nome = nome;
    return base;
}

// What is wrong with a table: a gap or an overlap between fields, positions out
// of the record, a literal whose text does not have the field's width, a
// numeric or text field without content.
template <class C>
QStringList ProblemasDoRegistro(const Registro<C>& registro)
{
    QStringList problemas;
    int esperado = 1;
    for (const Campo<C>& c : registro.Campos) {
        const QString onde = QStringLiteral("%1 %2-%3").arg(registro.Nome).arg(c.Inicio).arg(c.Fim);
        if (c.Inicio != esperado)
            problemas << QStringLiteral("%1: começa em %2, esperado %3").arg(onde).arg(c.Inicio).arg(esperado);
        if (c.Fim < c.Inicio)
            problemas << QStringLiteral("%1: termina antes de começar").arg(onde);
        if (c.Forma == Formato::Literal && c.Literal.size() != c.Largura())
            problemas << QStringLiteral("%1: literal \"%2\" não tem %3 caracteres").arg(onde, c.Literal).arg(c.Largura());
        if ((c.Forma == Formato::N || c.Forma == Formato::A) && !c.Conteudo)
            problemas << QStringLiteral("%1: campo sem conteúdo").arg(onde);
        esperado = c.Fim + 1;
    }
    if (esperado != registro.Largura + 1)
        problemas << QStringLiteral("%1: termina em %2, esperado %3").arg(registro.Nome).arg(esperado - 1).arg(registro.Largura);
    return problemas;
}

}  // namespace layout
