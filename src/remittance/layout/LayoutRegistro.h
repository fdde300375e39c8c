#pragma once
// Fixed-width records declared as tables: one field per row, in position order,
// with its positions, format, text treatments and content, as the banks' manuals
// list them. The engine knows nothing of banks. A record is rendered by joining
// its fields filled to their widths; nothing is ever cut unless the field says
// so, so a value that does not fit widens the line and the file checker refuses
// the file instead of a digit being lost.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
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
    Maiusculas,  // every letter upper case without its accent (keeps the length)
    SemAcentos,  // accents and symbols replaced one for one (keeps the length)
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

// Writing at the end of a line whose buffer already has the room (RenderizaEm
// reserves the record's width): the characters go straight into the buffer,
// without QString's growth and aliasing checks out of line, which cost more
// than a field's few characters. Without the room, or with the buffer shared,
// QString's own routines do it. QString keeps a place for its terminating
// null past its capacity, so writing it at the new size is always in bounds.

// The slow paths of the two below (a shared buffer or one without the room),
// kept out of line so the fast paths stay small enough to inline everywhere.
QChar* EstendeLinhaCrescendo(QString& linha, qsizetype n);
void AnexaCrescendo(QString& linha, QStringView texto);

// N more characters at the end of the line, left for the caller to fill.
inline QChar* EstendeLinha(QString& linha, qsizetype n)
{
    QString::DataPointer& d = linha.data_ptr();
    if (!d.needsDetach() && d.freeSpaceAtEnd() >= n) [[likely]] {
        char16_t* p = d.data() + d.size;
        d.size += n;
        p[n] = u'\0';
        return reinterpret_cast<QChar*>(p);
    }
    return EstendeLinhaCrescendo(linha, n);
}
// append(texto).
inline void Anexa(QString& linha, QStringView texto)
{
    const qsizetype n = texto.size();
    QString::DataPointer& d = linha.data_ptr();
    if (!d.needsDetach() && d.freeSpaceAtEnd() >= n) [[likely]] {
        // (the copy last, so that it is the call the function ends in)
        char16_t* p = d.data() + d.size;
        d.size += n;
        p[n] = u'\0';
        // (a code or a flag of a few characters costs less copied here
        // than the call)
        if (n > 4) {
            std::memcpy(p, texto.utf16(), size_t(n) * sizeof(char16_t));
            return;
        }
        const char16_t* de = texto.utf16();
        for (qsizetype i = 0; i < n; ++i)
            p[i] = de[i];
        return;
    }
    AnexaCrescendo(linha, texto);
}
// append(c).
inline void AnexaCaractere(QString& linha, QChar c) { *EstendeLinha(linha, 1) = c; }
// append(QLatin1StringView(texto, n)).
inline void AnexaLatin1(QString& linha, const char* texto, qsizetype n)
{
    QChar* p = EstendeLinha(linha, n);
    for (qsizetype i = 0; i < n; ++i)
        p[i] = QChar(char16_t(uchar(texto[i])));
}
// n copies of c from p on. Fields are filled with dozens of blanks or zeros,
// so four or eight characters go in each store instead of one (the last store
// overlaps the one before it rather than leaving a tail).
inline void Repete(QChar* p, qsizetype n, QChar c)
{
    const char16_t u = c.unicode();
    if (n < 4) {
        for (qsizetype i = 0; i < n; ++i)
            p[i] = c;
        return;
    }
    const char16_t bloco[8] = {u, u, u, u, u, u, u, u};
    if (n < 8) {
        std::memcpy(p, bloco, 4 * sizeof(char16_t));
        std::memcpy(p + n - 4, bloco, 4 * sizeof(char16_t));
        return;
    }
    for (qsizetype i = 0; i + 8 < n; i += 8)
        std::memcpy(p + i, bloco, sizeof(bloco));
    std::memcpy(p + n - 8, bloco, sizeof(bloco));
}
// The n characters from p on moved Espaco places on (a number's few digits
// making room for its zeros). Up to sixteen go in two loads and two stores,
// both ends read before either is written (the move overlaps them), instead
// of a call.
inline void AbreEspaco(QChar* p, qsizetype n, qsizetype espaco)
{
    const auto move = [&](auto bloco, qsizetype largura) {
        decltype(bloco) inicio, fim;
        std::memcpy(&inicio, p, sizeof(inicio));
        std::memcpy(&fim, p + n - largura, sizeof(fim));
        std::memcpy(static_cast<void*>(p + espaco), &inicio, sizeof(inicio));
        std::memcpy(static_cast<void*>(p + espaco + n - largura), &fim, sizeof(fim));
    };
    struct Oito {
        quint64 a, b;
    };
    if (n > 16)
        std::memmove(p + espaco, p, size_t(n) * sizeof(QChar));
    else if (n >= 8)
        move(Oito{}, 8);
    else if (n >= 4)
        move(quint64{}, 4);
    else
        for (qsizetype i = n; i-- > 0;)
            p[i + espaco] = p[i];
}
// n copies of c, as resize(size() + n, c).
inline void AnexaRepetido(QString& linha, qsizetype n, QChar c)
{
    if (n > 0)
        Repete(EstendeLinha(linha, n), n, c);
}
// truncate(tamanho) for a size below the present one.
inline void EncurtaLinha(QString& linha, qsizetype tamanho)
{
    QString::DataPointer& d = linha.data_ptr();
    if (d.needsDetach() || tamanho < 0 || tamanho >= d.size) {
        linha.truncate(tamanho);
        return;
    }
    d.size = tamanho;
    d.data()[tamanho] = u'\0';
}
// QStringView::trimmed(), in line.
inline QStringView Aparado(QStringView s)
{
    const QChar* comeco = s.data();
    const QChar* fim = comeco + s.size();
    while (comeco < fim && comeco->isSpace())
        ++comeco;
    while (fim > comeco && fim[-1].isSpace())
        --fim;
    return QStringView(comeco, fim);
}

// The hundred pairs of decimal digits, "00" to "99", for numbers written two
// digits at a time.
inline constexpr std::array<char16_t, 200> ParesDeDigitos = [] {
    std::array<char16_t, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[size_t(2 * i)] = char16_t(u'0' + i / 10);
        t[size_t(2 * i + 1)] = char16_t(u'0' + i % 10);
    }
    return t;
}();
// The two digits of n (0 to 99) at p.
inline void EscreveDoisDigitos(QChar* p, unsigned n)
{
    p[0] = QChar(ParesDeDigitos[2 * n]);
    p[1] = QChar(ParesDeDigitos[2 * n + 1]);
}

// The decimal digits of n (a minus in front when negative), as
// QString::number gives them, at the end of the line.
inline void AnexaInteiro(QString& linha, qint64 n)
{
    char digitos[24];
    const auto fim = std::to_chars(digitos, digitos + sizeof(digitos), n).ptr;
    AnexaLatin1(linha, digitos, fim - digitos);
}

// Applies the treatments to a content for a field of the given width.
QString Trata(QString valor, const Tratamentos& tratamentos, int largura);
// The content filled to the width by the format (N or A); never cut.
QString Preenche(const QString& valor, Formato formato, int largura);
// The same two on the content that ends the line from Inicio on, in place, so
// a record is rendered into one buffer.
void TrataNaLinha(QString& linha, qsizetype inicio, const Tratamentos& tratamentos, int largura);
// The same treatments in an order that does less and gives the same text: a
// cut goes before the upper-casing and accent removal in front of it (they
// keep the length, so the characters cut off need not be mapped), which then
// stand side by side and run in one pass.
Tratamentos EmOrdemDeTrabalho(Tratamentos tratamentos);
inline void PreencheNaLinha(QString& linha, qsizetype inicio, Formato formato, int largura)
{
    const qsizetype falta = largura - (linha.size() - inicio);
    if (falta <= 0)
        return;
    if (formato != Formato::N) {
        AnexaRepetido(linha, falta, QLatin1Char(' '));
        return;
    }
    // The zeros go in front of the content, moved within the line's buffer.
    const qsizetype fim = linha.size();
    QChar* p = EstendeLinha(linha, falta) - fim;
    AbreEspaco(p + inicio, fim - inicio, falta);
    Repete(p + inicio, falta, QChar(u'0'));
}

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

// The plan of a record, compiled on its first rendering and kept with it. A
// copy of the record starts without one (a variant changes its fields), and a
// field list replaced or resized after it was compiled gets a new one.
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
    const Plano<Contexto>& De(const std::vector<Campo<Contexto>>& campos) const
    {
        if (!plano_ || !plano_->De(campos))
            plano_ = std::make_unique<Plano<Contexto>>(campos);
        return *plano_;
    }

private:
    mutable std::unique_ptr<Plano<Contexto>> plano_;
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

// The field's treatments and fill on the content just written from Inicio on.
template <class C>
inline void AcabaCampo(const Campo<C>& campo, QString& linha, qsizetype inicio)
{
    const int largura = campo.Largura();
    if (campo.Passos.SoCorta()) {
        if (linha.size() - inicio > largura)
            EncurtaLinha(linha, inicio + largura);
    } else if (!campo.Passos.empty()) {
        TrataNaLinha(linha, inicio, campo.Passos, largura);
    }
    PreencheNaLinha(linha, inicio, campo.Forma, largura);
}

// Renders one field into the line.
template <class C>
void RenderizaCampo(const Campo<C>& campo, const C& contexto, QString& linha)
{
    const int largura = campo.Largura();
    const qsizetype inicio = linha.size();
    switch (campo.Forma) {
    case Formato::Brancos:
        AnexaRepetido(linha, largura, QLatin1Char(' '));
        return;
    case Formato::Literal:
        Anexa(linha, campo.Literal);
        return;
    case Formato::N:
    case Formato::A:
        break;
    }
    if (campo.Conteudo)
        Anexa(linha, campo.Conteudo(contexto));
    AcabaCampo(campo, linha, inicio);
}

// A record's fields compiled once: each run of literals, blanks and fields of
// a constant source is one text copied whole, in front of the field that
// follows it, and a source that writes into the line is called directly. It
// renders exactly what the fields one by one would.
template <class C>
class Plano {
public:
    explicit Plano(const std::vector<Campo<C>>& campos) : origem_(campos.data()), quantos_(campos.size())
    {
        // The constant text since the last field, which goes in front of the
        // next one (or alone at the end).
        qsizetype pendente = 0;
        auto constante = [&](QStringView texto) { constantes_.append(texto); };
        auto passo = [&](Fonte fonte) {
            Passo p{};
            p.inicio = pendente;
            p.tamanho = constantes_.size() - pendente;
            p.fonte = fonte;
            pendente = constantes_.size();
            return p;
        };
        for (const Campo<C>& campo : campos) {
            if (campo.Forma == Formato::Brancos) {
                constante(QString(campo.Largura(), QLatin1Char(' ')));
                continue;
            }
            if (campo.Forma == Formato::Literal) {
                constante(campo.Literal);
                continue;
            }
            // A field without content is its fill alone, as constant as a
            // source that always gives the same text.
            const FonteConstante<C>* fixa = campo.Conteudo ? campo.Conteudo.template target<FonteConstante<C>>() : nullptr;
            if (fixa || !campo.Conteudo) {
                QString texto = fixa ? fixa->Texto : QString();
                AcabaCampo(campo, texto, 0);
                constante(texto);
                continue;
            }
            const FonteNaLinha<C>* escrita = campo.Conteudo.template target<FonteNaLinha<C>>();
            Passo p = passo(!escrita ? Fonte::Funcao : escrita->Direta ? Fonte::Direta : Fonte::Escrita);
            p.campo = &campo;
            p.escrita = escrita;
            p.direta = escrita ? escrita->Direta : nullptr;
            p.argumento = escrita ? escrita->Argumento : nullptr;
            p.largura = campo.Largura();
            p.zeros = campo.Forma == Formato::N;
            p.passos = EmOrdemDeTrabalho(campo.Passos);
            p.acaba = !p.passos.empty();
            p.corta = p.passos.SoCorta();
            passos_.push_back(p);
        }
        if (constantes_.size() > pendente)
            passos_.push_back(passo(Fonte::Nenhuma));
        // The runs' texts stay where they are now.
        for (Passo& p : passos_)
            p.texto = constantes_.constData() + p.inicio;
    }
    bool De(const std::vector<Campo<C>>& campos) const { return campos.data() == origem_ && campos.size() == quantos_; }

    void Renderiza(const C& contexto, QString& linha) const
    {
        for (const Passo& p : passos_) {
            if (p.tamanho)
                Anexa(linha, QStringView(p.texto, p.tamanho));
            const qsizetype inicio = linha.size();
            // (most fields have a direct source: it is asked for first)
            if (p.fonte == Fonte::Direta)
                p.direta(contexto, linha, p.argumento);
            else if (p.fonte == Fonte::Escrita)
                p.escrita->Escreve(contexto, linha);
            else if (p.fonte == Fonte::Funcao)
                Anexa(linha, p.campo->Conteudo(contexto));
            else
                continue;
            // AcabaCampo, with what the field asks decided when compiled.
            if (p.acaba) {
                if (!p.corta)
                    TrataNaLinha(linha, inicio, p.passos, p.largura);
                else if (linha.size() - inicio > p.largura)
                    EncurtaLinha(linha, inicio + p.largura);
            }
            const qsizetype escrito = linha.size() - inicio;
            const qsizetype falta = p.largura - escrito;
            if (falta <= 0)
                continue;
            QChar* q = EstendeLinha(linha, falta);
            if (p.zeros) {
                q -= escrito;
                AbreEspaco(q, escrito, falta);
                Repete(q, falta, QChar(u'0'));
            } else {
                Repete(q, falta, QChar(u' '));
            }
        }
    }

private:
    // How a step's field gets its content: none (the step is its constant
    // text alone), a plain function, a function object writing into the
    // line, or a source handing back a text.
    enum class Fonte : unsigned char { Nenhuma, Direta, Escrita, Funcao };
    struct Passo {
        const QChar* texto = nullptr;  // the constant text in front, in constantes_
        qsizetype inicio = 0, tamanho = 0;
        Fonte fonte = Fonte::Nenhuma;
        // The field's fill (zeros in front, else blanks after) and whether
        // it has treatments, and if so only the cut.
        bool zeros = false, acaba = false, corta = false;
        int largura = 0;
        typename FonteNaLinha<C>::Funcao direta = nullptr;
        const char* argumento = nullptr;  // the direct source's
        const FonteNaLinha<C>* escrita = nullptr;
        const Campo<C>* campo = nullptr;
        Tratamentos passos;
    };
    QString constantes_;
    std::vector<Passo> passos_;
    const Campo<C>* origem_;
    size_t quantos_;
};

// Into Linha, replacing what it held; its buffer is kept, so rendering record
// after record into one line allocates nothing once it has grown.
template <class C>
void RenderizaEm(const Registro<C>& registro, const C& contexto, QString& linha)
{
    // A line handed on (kept in memory) is left to its holder: a new buffer,
    // not a copy of the old one.
    if (linha.isDetached())
        EncurtaLinha(linha, 0);
    else
        linha = QString();
    // Asked again for the room it has, QString reallocates.
    if (linha.capacity() < registro.Largura)
        linha.reserve(registro.Largura);
    registro.Compilado.De(registro.Campos).Renderiza(contexto, linha);
}

template <class C>
QString Renderiza(const Registro<C>& registro, const C& contexto)
{
    QString linha;
    RenderizaEm(registro, contexto, linha);
    return linha;
}

// The fields whose content, as the record would render it, is longer than the
// field: each would widen the line. A writer asks before it writes, so that the
// item is refused with the field named instead of the file being refused.
template <class C>
std::vector<const Campo<C>*> CamposQueNaoCabem(const Registro<C>& registro, const C& contexto)
{
    std::vector<const Campo<C>*> excedentes;
    QString linha;
    for (const Campo<C>& campo : registro.Campos) {
        if (campo.Forma != Formato::N && campo.Forma != Formato::A)
            continue;
        linha.truncate(0);
        RenderizaCampo(campo, contexto, linha);
        if (linha.size() > campo.Largura())
            excedentes.push_back(&campo);
    }
    return excedentes;
}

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
