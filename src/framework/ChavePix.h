#pragma once
// The one rule for a PIX key and its kind (TIPO_CHAVE), for the payment-method
// editor and for the remittance writers that carry keys. The key is checked as
// stored and never rewritten: case does not matter (keys stored in upper case
// before the editor kept the central bank's lower-case form still pass).
#include <QString>
#include <optional>

// Kinds as stored: "01" telephone, "02" e-mail, "03" CPF or CNPJ, "04" random
// key, "05" bank details (Banrisul; no key to check).
int TamanhoMaximoChavePix(const QString& TipoChave);

// What is wrong with the key for its kind, in the user's words; nothing when it
// fits. A key that passes can be someone's key:
//   "01": a mobile number: "+55", an area code of the numbering plan and 9
//         digits starting with 9 (a key stored without "+55", as keys were
//         once, is not in the directory's form and does not pass);
//   "02": ASCII only: one "@" between a name and a domain of two or more
//         labels of 1 to 63 letters, digits and "-" (not first nor last),
//         no blanks, up to 77;
//   "03": a CPF (11 digits) or CNPJ (14 characters, letters allowed in the
//         first twelve) whose check digits pass, not all one character
//         repeated, without the signs it is printed with;
//   "04": 8-4-4-4-12 hexadecimal digits joined by "-".
std::optional<QString> ProblemaChavePix(const QString& TipoChave, const QString& Chave);

// The key as the payment part stores it, in the central bank's form, or the
// message to show (the key then stays as typed). Blanks around it are dropped;
// an empty key passes (the part's own checks say when one is required). The
// key stored passes ProblemaChavePix, and a key refused here is refused there:
//   "01": "+55", the area code and the number; typed or pasted with or without
//         "+55", blanks, "(", ")", "-" or ".";
//   "02": lower case;
//   "03": without its signs ("." "-" "/" dropped), letters in capitals;
//   "04": lower case;
//   any other kind: the text as it is.
struct ChavePixGravada {
    QString chave;
    std::optional<QString> problema;
};
ChavePixGravada ChavePixParaGravar(const QString& TipoChave, const QString& Chave);

// The kind stored for an item of the kind group (0 "01" ... 4 "05"); empty for
// no item.
QString TipoChavePixDoIndice(int Indice);
int IndiceDoTipoChavePix(const QString& TipoChave);

// A key press in the key edit, before the character goes in: for a telephone
// only digits and Backspace are kept, for a CPF/CNPJ letters as well (a CNPJ
// may carry them); for a telephone an edit
// holding a single digit becomes "+55" and that digit (kept or not), so the
// country comes by itself and "+" is never typed.
struct TeclaChavePix {
    bool descarta = false;
    std::optional<QString> novoTexto;  // the edit's text before the key goes in; caret to the end
};
TeclaChavePix FiltraTeclaChavePix(const QString& TipoChave, const QString& TextoAtual, QChar Tecla);
