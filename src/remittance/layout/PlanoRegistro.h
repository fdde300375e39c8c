#pragma once
// How a record declared in LayoutRegistro.h is rendered: its fields compiled
// once into a plan of constant runs and sources, each written straight into one
// line buffer and treated and filled there. It writes exactly what joining the
// fields one by one, each treated and filled, would give; it is only faster.
//
// Only the code that renders or checks records includes it (the files' frames,
// the writers that run their own files, ValidacaoRegistro.h); a file that
// declares tables does not (the test layers_tables_see_no_plan says so).
#include "remittance/layout/EscritaRegistro.h"
#include "remittance/layout/LayoutRegistro.h"

#include <memory>
#include <vector>

namespace layout {

// A field's treatments in an order that does less and gives the same text: a
// cut goes before the upper-casing and accent removal in front of it (they
// keep the length, so the characters cut off need not be mapped), which then
// stand side by side and run in one pass.
Tratamentos EmOrdemDeTrabalho(Tratamentos tratamentos);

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

// (inline, so that each rendering finds its plan without a call)
template <class Contexto>
inline const Plano<Contexto>& PlanoGuardado<Contexto>::De(const std::vector<Campo<Contexto>>& campos) const
{
    if (!plano_ || !plano_->De(campos))
        plano_ = Guardado(new Plano<Contexto>(campos), [](Plano<Contexto>* p) { delete p; });
    return *plano_;
}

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

}  // namespace layout
