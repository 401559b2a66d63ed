/*
 * Parses a configuration text into a tree of directives in two layers. Reader cuts the text into
 * tokens, and read_block groups them, calling itself for each nested block. All levels share one
 * Reader, so its position carries on where the inner block ended. The first error stops every
 * level, and the caller then gets the message instead of a partial tree.
 */
#include "fuzz/support/nginx_tokens.h"

namespace zephrakon::fuzz {
namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One word, or one of the separators ';', '{', '}', or the end.
struct Token {
    enum class Kind { word, semicolon, open, close, end } kind = Kind::end;
    std::string text;
    bool quoted = false;
};

class Reader {
public:
    explicit Reader(std::string_view text)
        : text_(text)
    {
    }

    // False with `error` set where nginx reports a syntax error.
    bool next(Token& token, std::string& error)
    {
        // Clears the caller's token, so its kind stays `end` when only white space or comments
        // remain.
        token = Token{};
        skip_space_and_comments();
        if (at_ >= text_.size())
            return true;
        const char c = text_[at_];
        if (c == ';' || c == '{' || c == '}') {
            ++at_;
            token.kind = c == ';' ? Token::Kind::semicolon : c == '{' ? Token::Kind::open : Token::Kind::close;
            return true;
        }
        token.kind = Token::Kind::word;
        if (c == '"' || c == '\'')
            return quoted_word(c, token, error);
        // The first byte is neither white space nor a separator, so the word takes at least one
        // byte and the reader moves on.
        plain_word(token);
        return true;
    }

private:
    void skip_space_and_comments()
    {
        while (at_ < text_.size()) {
            if (is_space(text_[at_])) {
                ++at_;
            } else if (text_[at_] == '#') {
                // Reached only between tokens: the '#' in "a#b" is part of the word.
                while (at_ < text_.size() && text_[at_] != '\n')
                    ++at_;
            } else {
                return;
            }
        }
    }

    // Inside quotes nginx drops the '\' before a quote or '\' and turns \t, \r, \n into the
    // control characters; any other '\' stays as written.
    bool quoted_word(char quote, Token& token, std::string& error)
    {
        token.quoted = true;
        ++at_;
        for (;;) {
            if (at_ >= text_.size()) {
                error = "unexpected end of file, expecting a closing quote";
                return false;
            }
            const char c = text_[at_++];
            if (c == quote)
                break;
            // The pair is consumed together, so an escaped quote never reaches the closing test
            // above. With "\x" only the backslash is added here, and the 'x' follows in the next
            // round.
            if (c == '\\' && at_ < text_.size()) {
                const char next = text_[at_];
                if (next == '"' || next == '\'' || next == '\\') {
                    token.text += next;
                    ++at_;
                    continue;
                }
                if (next == 't' || next == 'r' || next == 'n') {
                    token.text += next == 't' ? '\t' : next == 'r' ? '\r' : '\n';
                    ++at_;
                    continue;
                }
            }
            token.text += c;
        }
        // The byte is only looked at, so the next call still reads it as a token. "a"; passes,
        // while "a"b and "a"} are refused.
        if (at_ < text_.size()) {
            const char after = text_[at_];
            if (!is_space(after) && after != ';' && after != '{' && after != ')') {
                error = std::string("unexpected \"") + after + "\" after a closing quote";
                return false;
            }
        }
        return true;
    }

    // An unquoted word ends at white space, ';' or '{' (and '}' here: our writers never put one in
    // a word); '\' takes the next character as it is.
    void plain_word(Token& token)
    {
        // Quotes have no meaning past the first byte: a"b is one word with the quote in it. A
        // backslash as the text's last byte is kept.
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (is_space(c) || c == ';' || c == '{' || c == '}')
                return;
            if (c == '\\' && at_ + 1 < text_.size()) {
                token.text += text_[at_ + 1];
                at_ += 2;
                continue;
            }
            token.text += c;
            ++at_;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The directives up to the matching '}' (inside a block) or the end (at the top).
bool read_block(Reader& reader, bool inside, std::vector<NginxDirective>& into, std::string& error)
{
    NginxDirective current;
    // Kept apart from the name, because a quoted name can be empty and still start a directive.
    bool started = false;
    for (;;) {
        Token token;
        if (!reader.next(token, error))
            return false;
        switch (token.kind) {
        case Token::Kind::word:
            if (!started) {
                current.name = token.text;
                current.quoted_name = token.quoted;
                started = true;
            } else {
                current.arguments.push_back(token.text);
            }
            break;
        case Token::Kind::semicolon:
            if (!started) {
                error = "unexpected \";\"";
                return false;
            }
            into.push_back(std::move(current));
            // The moved-from value has no dependable content, so a new one is assigned before the
            // next directive.
            current = NginxDirective{};
            started = false;
            break;
        case Token::Kind::open:
            if (!started) {
                error = "unexpected \"{\"";
                return false;
            }
            current.has_block = true;
            if (!read_block(reader, true, current.block, error))
                return false;
            into.push_back(std::move(current));
            current = NginxDirective{};
            started = false;
            break;
        case Token::Kind::close:
            // A '}' needs an open block and a finished directive before it: "a { b }" is refused
            // because `b` has no ';'.
            if (!inside || started) {
                error = "unexpected \"}\"";
                return false;
            }
            return true;
        case Token::Kind::end:
            // The end of the text is right only at the top level and between directives; an empty
            // text gives an empty list.
            if (inside || started) {
                error = "unexpected end of file, expecting \";\" or \"}\"";
                return false;
            }
            return true;
        }
    }
}

}  // namespace

std::optional<std::vector<NginxDirective>> read_nginx_conf(std::string_view text, std::string& error)
{
    Reader reader(text);
    std::vector<NginxDirective> directives;
    // Directives read before the error are dropped; `error` is left untouched on success.
    if (!read_block(reader, false, directives, error))
        return std::nullopt;
    return directives;
}

}  // namespace zephrakon::fuzz
