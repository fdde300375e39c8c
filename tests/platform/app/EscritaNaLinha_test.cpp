#include "platform/app/EscritaNaLinha.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

// Writing straight into the line's buffer never touches a copy that shares
// it, grows a line without room as QString would, and copies a text taken
// from the line itself before the line grows.
TEST(EscritaNaLinha, LineWritesLeaveSharedCopiesAlone)
{
    QString linha = QStringLiteral("abc");
    linha.reserve(10);
    const QString copia = linha;  // shares the buffer
    escrita::Anexa(linha, u"de");
    escrita::AnexaRepetido(linha, 2, u'0');
    escrita::AnexaLatin1(linha, "\xe7x", 2);
    EXPECT_EQ(linha, QString::fromUtf8("abcde00çx"));
    EXPECT_EQ(copia, "abc");

    QString outra = linha;
    escrita::EncurtaLinha(linha, 2);
    EXPECT_EQ(linha, "ab");
    EXPECT_EQ(outra, QString::fromUtf8("abcde00çx"));
    escrita::EncurtaLinha(linha, 1);
    EXPECT_EQ(linha, "a");
    EXPECT_EQ(linha.constData()[1], QChar(u'\0')) << "the text stays terminated";

    QString nula;
    escrita::Anexa(nula, u"");
    EXPECT_TRUE(nula.isEmpty());
    escrita::AnexaInteiro(nula, -42);
    EXPECT_EQ(nula, "-42");

    QString cheia = QStringLiteral("0123456789");
    cheia.squeeze();
    escrita::Anexa(cheia, QStringView(cheia).sliced(2, 8));  // no room: the text lies in the line
    EXPECT_EQ(cheia, "012345678923456789");
    EXPECT_EQ(escrita::Aparado(u" \t x y \r\n").toString(), "x y");
    EXPECT_TRUE(escrita::Aparado(u"   ").isEmpty());
}
