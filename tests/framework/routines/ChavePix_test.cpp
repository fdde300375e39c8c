/*
 * Checks the rules for PIX keys by running tables of keys through ProblemaChavePix, which returns
 * a message or nothing, and ChavePixParaGravar, which returns the key in its stored form together
 * with any problem. The first test fixes the exact message for each kind of fault. The second
 * requires both functions to give the same verdict on each key, and requires a key the editor
 * accepts to pass the writers' check in its stored form. Kinds 01 to 04 are telephone, e-mail, CPF
 * or CNPJ, and random key; 05 is bank details.
 */
#include "framework/ChavePix.h"

#include <gtest/gtest.h>

// The shape of a key for its kind, whatever its case; the message says what is
// wrong, nothing when the key fits.
TEST(ChavePix, ShapeOfTheKeyForItsKind)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        QString chave;
        const char* problema;  // nullptr: fits
    };
    // Messages are compared word for word, so changing one in the routine means changing it here.
    const char* telefoneErrado = "Chave PIX de telefone inválida: informe +55, o DDD e o número, só com dígitos!";
    // A number that has the country and an existing DDD but is not a mobile gets this message
    // instead of the general one: +551133224455 is a landline.
    const char* semCelular = "Chave PIX de telefone sem o número de celular: 9 dígitos começando por 9 depois do DDD!";
    const char* emailErrado = "O padrão do Tipo Chave E-mail está incorreto!";
    const char* documentoErrado = "Chave PIX CPF/CNPJ precisa conter o CPF (11 dígitos) ou o CNPJ (14 caracteres)!";
    // Punctuation is reported ahead of length: 11.222.333/0001-81 has 18 characters, more than the
    // 14 allowed, and still gets this message, which tells the user what to remove.
    const char* pontuado =
        "Chave PIX CPF/CNPJ gravada com pontuação (ponto, hífen, barra ou branco): a chave é o CPF ou o CNPJ sem pontuação!";
    // A domain label may have up to 63 characters. The rows put this label straight after "f@",
    // which fits, and after "f@a", which makes 64 and is refused.
    const QString rotulo63(63, u'a');
    const char* aleatoriaErrada = "Chave PIX aleatória fora do padrão (32 dígitos hexadecimais no formato 8-4-4-4-12)!";
    // The check digits use the usual modulo 11 sums. For CPF 52998224725 the first sum is 295,
    // remainder 9, so the digit is 2; the second is 347, remainder 6, so the digit is 5. Ending in
    // 4 it must fail. A CPF of one repeated digit and a CNPJ of zeros satisfy these sums, which is
    // why they need a rule and a message of their own. Case matters only for e-mails: capitals are
    // refused there, yet accepted in random keys, as small letters are in a CNPJ.
    const Caso casos[] = {
        {"telefone com o país", "01", "+5511987654321", nullptr},
        {"telefone fixo com o país", "01", "+551133224455", semCelular},
        {"telefone de DDD inexistente", "01", "+5520987654321", "Chave PIX de telefone com o DDD 20, que não existe!"},
        {"e-mail com acento", "02", "joão@empresa.com.br", emailErrado},
        {"CPF de um dígito repetido", "03", "11111111111", "Chave PIX CPF com todos os dígitos iguais, que não existe!"},
        {"CNPJ de zeros", "03", "00000000000000", "Chave PIX CNPJ com todos os dígitos iguais, que não existe!"},
        {"telefone sem o país", "01", "11987654321",
         "Chave PIX de telefone sem o +55 à frente: o PIX guarda a chave de telefone com o país, o DDD e o número!"},
        {"telefone com hífen", "01", "+55-1198765432", telefoneErrado},
        {"telefone curto", "01", "+55119876", telefoneErrado},
        {"telefone longo demais", "01", "+551198765432100", "Chave PIX com mais de 14 caracteres!"},
        {"e-mail minúsculo", "02", "financeiro@paranaaco.com.br", nullptr},
        {"e-mail em maiúsculas (o diretório guarda minúsculas)", "02", "FINANCEIRO@PARANAACO.COM.BR", emailErrado},
        {"e-mail sem arroba", "02", "financeiro.paranaaco.com.br", emailErrado},
        {"e-mail com duas arrobas", "02", "a@b@c.com", emailErrado},
        {"e-mail sem nome", "02", "@paranaaco.com.br", emailErrado},
        {"e-mail de domínio de um rótulo", "02", "financeiro@paranaaco", nullptr},
        {"e-mail com %", "02", "fulano%x@empresa.com", emailErrado},
        {"e-mail começando por ponto", "02", ".fulano@empresa.com", nullptr},
        {"e-mail com dois pontos seguidos no nome", "02", "fu..lano@empresa.com", nullptr},
        {"último rótulo de uma letra", "02", "fulano@empresa.c", nullptr},
        {"sinais do nome", "02", "a.b!c#d$e&f'g*h+i/j=k?l^m_n`o{p|q}r~s-t@empresa.com", nullptr},
        {"e-mail com branco no fim", "02", "financeiro@paranaaco.com.br ", emailErrado},
        {"domínio começando por hífen", "02", "fulano@-empresa.com", emailErrado},
        {"domínio terminando em hífen", "02", "fulano@empresa-.com", emailErrado},
        {"rótulo do domínio terminando em hífen", "02", "fulano@empresa.com-", emailErrado},
        {"domínio começando por ponto", "02", "fulano@.empresa.com", emailErrado},
        {"domínio com dois pontos seguidos", "02", "fulano@empresa..com", emailErrado},
        {"domínio com hífen no meio", "02", "fulano@minha-empresa.com.br", nullptr},
        {"rótulo do domínio de 63 caracteres", "02", QStringLiteral("f@") + rotulo63 + QStringLiteral(".com"), nullptr},
        {"rótulo do domínio de 64 caracteres", "02", QStringLiteral("f@a") + rotulo63 + QStringLiteral(".com"), emailErrado},
        {"e-mail de 78 caracteres", "02", QString(66, u'a') + QStringLiteral("@exemplo.com"), "Chave PIX com mais de 77 caracteres!"},
        {"CPF", "03", "52998224725", nullptr},
        {"CNPJ", "03", "11222333000181", nullptr},
        {"CNPJ com pontuação", "03", "11.222.333/01", pontuado},
        {"CPF com pontuação", "03", "529.982.247-25", pontuado},
        {"CNPJ pontuado, mais longo que a chave", "03", "11.222.333/0001-81", pontuado},
        {"CNPJ com letras", "03", "12ABC34501DE35", nullptr},
        {"CNPJ com letras minúsculas de antes", "03", "12abc34501de35", nullptr},
        {"CNPJ com letras e dígito errado", "03", "12ABC34501DE36", "Chave PIX CNPJ com dígito verificador incorreto!"},
        {"CNPJ com letra no dígito", "03", "12ABC34501DE3A", documentoErrado},
        {"CPF com letra", "03", "5299822472A", documentoErrado},
        {"documento de 12 dígitos", "03", "529982247250", documentoErrado},
        {"CPF com dígito errado", "03", "52998224724", "Chave PIX CPF com dígito verificador incorreto!"},
        {"CNPJ com dígito errado", "03", "11222333000182", "Chave PIX CNPJ com dígito verificador incorreto!"},
        {"aleatória minúscula", "04", "123e4567-e89b-12d3-a456-426614174000", nullptr},
        {"aleatória maiúscula de antes", "04", "123E4567-E89B-12D3-A456-426614174000", nullptr},
        {"aleatória sem hífens", "04", "123e4567e89b12d3a456426614174000", aleatoriaErrada},
        {"aleatória com letra fora do hexadecimal", "04", "123e4567-e89b-12d3-a456-42661417400g", aleatoriaErrada},
        {"aleatória longa demais", "04", QString(41, u'a'), "Chave PIX com mais de 40 caracteres!"},
        {"chave vazia", "02", "", "Chave PIX não informada!"},
        {"dados bancários sem chave", "05", "", nullptr},
        {"dados bancários", "05", "341 0123 45678-9", nullptr},
        {"dados bancários com quebra de linha", "05", "341 0123\r\n45678-9",
         "Chave PIX com caractere de controle (quebra de linha, tabulação ou outro que não se imprime)!"},
        {"dados bancários com NUL", "05", QStringLiteral("341") + QChar(0) + QStringLiteral("0123"),
         "Chave PIX com caractere de controle (quebra de linha, tabulação ou outro que não se imprime)!"},
        {"sem tipo", " ", "11987654321", "Tipo da chave PIX não informado!"},
        {"tipo desconhecido", "06", "11987654321", "Tipo da chave PIX 06 inválido!"},
    };
    // Kind 05 takes free text, even empty, but no control characters. Its NUL row is joined from
    // pieces because a plain C string would end at the NUL.
    for (const Caso& c : casos) {
        const auto p = ProblemaChavePix(QString::fromLatin1(c.tipo), c.chave);
        // When a message is expected but none comes, "(nenhum)" stands in for it, so the failure
        // shows both texts.
        if (c.problema)
            EXPECT_EQ(p.value_or(QStringLiteral("(nenhum)")), QString::fromUtf8(c.problema)) << c.nome;
        else
            EXPECT_FALSE(p.has_value()) << c.nome << ": " << qPrintable(p.value_or(QString()));
    }
}

// The editor stores a key only when the writers would carry it, and refuses on
// the screen every key the writers refuse: each kind, valid and each way of
// being no one's key.
TEST(ChavePix, OneRuleForTheEditorAndTheWriters)
{
    struct Caso {
        const char* tipo;
        QString chave;  // as stored (the editor gets it typed so)
        // One verdict for both functions: a row cannot say that the editor takes a key the writers
        // refuse.
        bool valida;
    };
    // "@exemplo.com" has 12 characters, so 65 letters before it make exactly 77, the longest
    // e-mail allowed. The table puts one more letter in front to get 78, which must fail.
    const QString emailDe77 = QString(65, u'a') + QStringLiteral("@exemplo.com");
    // The refused telephones each break a different part of the rule: DDDs 00, 10, 20 and 23 do
    // not exist, +5511087654321 has a number that does not begin with 9, +551198765432 is one
    // digit short and +12025550123 belongs to another country. The landline 1133334444 fails in
    // the editor too, since adding the country does not make it a mobile.
    const Caso casos[] = {
        {"01", "+5511987654321", true},
        {"01", "+5599912345678", true},
        {"01", "1133334444", false},
        {"01", "+551133334444", false},
        {"01", "+5511087654321", false},
        {"01", "+5500987654321", false},
        {"01", "+5510987654321", false},
        {"01", "+5520987654321", false},
        {"01", "+5523987654321", false},
        {"01", "+12025550123", false},
        {"01", "+551198765432", false},
        {"02", "financeiro@paranaaco.com.br", true},
        {"02", "fin.pagar+pix@exemplo-1.com.br", true},
        {"02", emailDe77, true},
        {"02", QStringLiteral("a") + emailDe77, false},
        {"02", "joão@empresa.com.br", false},
        {"02", "financeiro@paraná.com.br", false},
        {"02", "fin anceiro@exemplo.com", false},
        {"02", "financeiro@exemplo", true},
        {"02", "fulano%x@empresa.com", false},
        {"02", ".fulano@empresa.com", true},
        {"02", "fulano@empresa.c", true},
        {"05", "341 0123 45678-9", true},
        {"05", "341 0123\n45678-9", false},
        {"03", "52998224725", true},
        {"03", "11222333000181", true},
        {"03", "00000000000", false},
        {"03", "11111111111", false},
        {"03", "99999999999", false},
        {"03", "00000000000000", false},
        {"03", "11111111111111", false},
        {"03", "52998224724", false},
        {"03", "11222333000182", false},
        {"03", "12ABC34501DE35", true},
        {"03", "12ABC34501DE36", false},
        {"02", "fulano@-empresa.com", false},
        {"02", "fulano@empresa-.com", false},
        {"02", "fulano@" + QString(64, u'a') + ".com", false},
        {"04", "123e4567-e89b-12d3-a456-426614174000", true},  // version 1
        {"04", "9f1c2d3e-4b5a-4c6d-8e7f-0a1b2c3d4e5f", true},
        {"04", "9f1c2d3e4b5a4c6d8e7f0a1b2c3d4e5f", false},
        {"04", "9f1c2d3e-4b5a-4c6d-8e7f-0a1b2c3d4e5", false},
        {"04", "9f1c2d3e-4b5a-4c6d-8e7f-0a1b2c3d4e5g", false},
    };
    for (const Caso& c : casos) {
        const QString tipo = QString::fromLatin1(c.tipo);
        const ChavePixGravada editor = ChavePixParaGravar(tipo, c.chave);
        const std::optional<QString> escritor = ProblemaChavePix(tipo, c.chave);
        // An empty optional means no problem, so its negation is the verdict compared with valida.
        EXPECT_EQ(!editor.problema, c.valida) << qPrintable(c.chave) << ": " << qPrintable(editor.problema.value_or(QString()));
        EXPECT_EQ(!escritor, c.valida) << qPrintable(c.chave) << ": " << qPrintable(escritor.value_or(QString()));
        if (c.valida) {
            // The editor may change a key before storing it, so the changed form has to pass the
            // writers' check as well; otherwise a saved key could be refused later.
            EXPECT_FALSE(ProblemaChavePix(tipo, editor.chave)) << qPrintable(editor.chave);
        }
    }
    // Typed without the country, a telephone is stored with it; stored
    // without it, as keys once were, the writers refuse it.
    const ChavePixGravada semPais = ChavePixParaGravar(QStringLiteral("01"), QStringLiteral("11987654321"));
    // The editor puts +55 in front of the 11 digits, which gives the 14 characters the writers
    // expect.
    EXPECT_EQ(semPais.chave, QStringLiteral("+5511987654321"));
    EXPECT_FALSE(semPais.problema);
    // The same digits unchanged are refused here: only the editor adds the country, the writers'
    // check does not repair a key.
    EXPECT_TRUE(ProblemaChavePix(QStringLiteral("01"), QStringLiteral("11987654321")));
    // Typed in capitals, a key is stored in the central bank's lower case.
    EXPECT_EQ(ChavePixParaGravar(QStringLiteral("02"), QStringLiteral("Fin@Exemplo.COM.br")).chave, QStringLiteral("fin@exemplo.com.br"));
    // Lower case is the only help the editor gives: the accented letter remains after the
    // conversion, so the key is still refused.
    EXPECT_TRUE(ChavePixParaGravar(QStringLiteral("02"), QStringLiteral("JOÃO@EMPRESA.COM.BR")).problema);
}
