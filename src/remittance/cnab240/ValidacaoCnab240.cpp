#include "remittance/cnab240/QuadroCnab240.h"

#include "remittance/layout/ValidacaoRegistro.h"

// The validation step's look at a CNAB 240 record for the writers whose
// refusals name each field by one text, so that their tables' files do not
// render. Apart from QuadroCnab240.cpp: compiled there, it changed what the
// compiler inlines into the frame's sources.
namespace cnab240 {

QStringList ValoresQueNaoCabem(const RegistroCnab240& registro, const C& c, const QString& mensagem)
{
    return fontes::ValoresQueNaoCabem(registro, c, mensagem);
}

QStringList CamposQueNaoCabem(const TRegistrosDoItem& registros, const C& c)
{
    QStringList p;
    QString valor;
    for (int i = 0; i < registros.Quantidade; ++i) {
        const RegistroCnab240& r = *registros.Registros[i];
        for (const auto& campo : r.Campos) {
            valor.truncate(0);
            layout::RenderizaCampo(campo, c, valor);
            if (valor.size() != campo.Largura())
                p << QStringLiteral("%1 não cabe nas posições %2 a %3 do %4 (%5 caracteres para %6)!")
                         .arg(campo.Descricao)
                         .arg(campo.Inicio)
                         .arg(campo.Fim)
                         .arg(r.Nome)
                         .arg(valor.size())
                         .arg(campo.Largura());
            if (const QString fora = fontes::CaractereForaDoArquivo(valor); !fora.isEmpty())
                p << QStringLiteral("%1 (posições %2 a %3 do %4) tem o caractere \"%5\", que o arquivo do banco não aceita: "
                                    "corrija o cadastro!")
                         .arg(campo.Descricao)
                         .arg(campo.Inicio)
                         .arg(campo.Fim)
                         .arg(r.Nome, fora);
        }
    }
    return p;
}

}  // namespace cnab240
