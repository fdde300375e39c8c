#pragma once
// What a title occurrence's type asks of its complement, and the checks the
// complement passes before the row is stored. No database here: the line
// form reads the type and the title, these rules decide.
#include <QString>
#include <optional>

struct TipoOcorrencia {
    QString Descricao;
    bool PedeComplemento = false;  // COMPLEMENTO = 1
    QString TipoComplemento;       // "D" date, "C" from the title, "V" none, "N" number, other: free text
    QString CampoModificacao;      // for "C": "U" number, "R" bank number, "G" a fixed "."
};

// How the complement edit starts for a type.
struct ComplementoInicial {
    enum class Cor { Janela, FaceBotao, Menu };
    // The text put into the edit and the field; nothing when the edit starts empty.
    std::optional<QString> Texto;
    bool Habilitado = true;
    Cor Fundo = Cor::Janela;
    // The date mask (dd/mm/yyyy), whose literals are not stored: the field
    // keeps the eight digits only.
    bool MascaraData = false;
};

ComplementoInicial ComplementoDoTipo(const TipoOcorrencia& Tipo, const QString& NumeroTitulo, const QString& NumeroTituloBanco);

// The message that refuses the complement, or nothing: empty first, then a
// number for "N" (decimal comma) and a real ddmmyyyy date for "D" (the mask
// keeps only its eight digits).
std::optional<QString> RecusaComplemento(const QString& TipoComplemento, const QString& Complemento);

// "Operação não permitida! ..." for a type the user may not use.
QString MensagemSemPermissaoTipo(const QString& Usuario, const QString& DescricaoTipo);
