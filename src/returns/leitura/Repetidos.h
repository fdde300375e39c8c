#pragma once
// What the reading of a return keeps of the fields it made last: the lines
// of a file carry the same few texts and dates over and over, so a text or a
// date is made again only when its bytes are not those made last (or, for a
// column's short codes, among the few already made).
#include <QDate>
#include <QLatin1StringView>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace retorno {

// A column's text last made from the line's bytes, and its short texts
// (codes, check digits) already made, by their bytes: a line's codes come
// from a few.
class TextoRepetido {
public:
    // The text of campo as fazer() makes it.
    template <class Faz>
    const QString& Texto(QLatin1StringView campo, Faz fazer)
    {
        if (campo.size() <= 3) {
            quint32 chave = quint32(campo.size()) << 24;
            for (qsizetype i = 0; i < campo.size(); ++i)
                chave |= quint32(uchar(campo[i].toLatin1())) << (8 * i);
            for (const Curto& k : curtos_)
                if (k.chave == chave)
                    return k.texto;
            if (curtos_.size() < 16) {
                curtos_.push_back({chave, fazer()});
                return curtos_.back().texto;
            }
            outro_ = fazer();
            return outro_;
        }
        if (texto_.isNull() || QLatin1StringView(bytes_.data(), qsizetype(bytes_.size())) != campo) {
            bytes_.assign(campo.data(), size_t(campo.size()));
            texto_ = fazer();
        }
        return texto_;
    }

private:
    std::string bytes_;
    QString texto_;
    struct Curto {
        quint32 chave;
        QString texto;
    };
    std::vector<Curto> curtos_;
    QString outro_;
};

// The date last read from a column's bytes in a format.
class DataRepetida {
public:
    // The date of texto in formato as le(texto, formato) reads it.
    template <class Formato, class Le>
    const std::optional<QDate>& Data(QLatin1StringView texto, Formato formato, Le le)
    {
        if (!lida_ || formato_ != int(formato) || QLatin1StringView(texto_.data(), qsizetype(texto_.size())) != texto) {
            data_ = le(texto, formato);
            texto_.assign(texto.data(), size_t(texto.size()));
            formato_ = int(formato);
            lida_ = true;
        }
        return data_;
    }

private:
    bool lida_ = false;
    std::string texto_;
    int formato_ = 0;
    std::optional<QDate> data_;
};

}  // namespace retorno
