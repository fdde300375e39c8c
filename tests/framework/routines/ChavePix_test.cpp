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
    const char* telefoneErrado =
        "Chave PIX de telefone inválida: informe o DDD e o número, só com dígitos (com +55 à frente, se houver)!";
    const char* emailErrado = "O padrão do Tipo Chave E-mail está incorreto!";
    const char* documentoErrado = "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 dígitos!";
    const char* aleatoriaErrada = "Chave PIX aleatória fora do padrão (32 dígitos hexadecimais no formato 8-4-4-4-12)!";
    const Caso casos[] = {
        {"telefone com o país", "01", "+5511987654321", nullptr},
        {"telefone fixo com o país", "01", "+551133224455", nullptr},
        {"telefone sem o país", "01", "11987654321", nullptr},
        {"telefone com hífen", "01", "+55-1198765432", telefoneErrado},
        {"telefone curto", "01", "+55119876", telefoneErrado},
        {"telefone longo demais", "01", "+551198765432100", "Chave PIX com mais de 14 caracteres!"},
        {"e-mail minúsculo", "02", "financeiro@paranaaco.com.br", nullptr},
        {"e-mail maiúsculo de antes", "02", "FINANCEIRO@PARANAACO.COM.BR", nullptr},
        {"e-mail sem arroba", "02", "financeiro.paranaaco.com.br", emailErrado},
        {"e-mail com duas arrobas", "02", "a@b@c.com", emailErrado},
        {"e-mail sem nome", "02", "@paranaaco.com.br", emailErrado},
        {"e-mail sem ponto no domínio", "02", "financeiro@paranaaco", emailErrado},
        {"e-mail com branco no fim", "02", "financeiro@paranaaco.com.br ", emailErrado},
        {"e-mail de 78 caracteres", "02", QString(66, u'a') + QStringLiteral("@exemplo.com"), "Chave PIX com mais de 77 caracteres!"},
        {"CPF", "03", "52998224725", nullptr},
        {"CNPJ", "03", "11222333000181", nullptr},
        {"CNPJ com pontuação", "03", "11.222.333/01", documentoErrado},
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
        {"sem tipo", " ", "11987654321", "Tipo da chave PIX não informado!"},
        {"tipo desconhecido", "06", "11987654321", "Tipo da chave PIX 06 inválido!"},
    };
    for (const Caso& c : casos) {
        const auto p = ProblemaChavePix(QString::fromLatin1(c.tipo), c.chave);
        if (c.problema)
            EXPECT_EQ(p.value_or(QStringLiteral("(nenhum)")), QString::fromUtf8(c.problema)) << c.nome;
        else
            EXPECT_FALSE(p.has_value()) << c.nome << ": " << qPrintable(p.value_or(QString()));
    }
}
