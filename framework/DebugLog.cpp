/*
 * Turns a compiler's function signature into a bare name and lays out the text of a detailed log
 * entry. GameDebug::DetailsLog passes the result of FunctionName to FormatDetails and writes what
 * comes back.
 */
#include "framework/DebugLog.h"

namespace BaseSystem {

std::string DebugLog::FunctionName(std::string_view signature) {
    // cut the parameter list: the first '(' outside template brackets
    int depth = 0;
    size_t end = signature.size();
    for (size_t i = 0; i < signature.size(); ++i) {
        const char c = signature[i];
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == '(' && depth == 0) {
            end = i;
            break;
        }
    }
    std::string_view head = signature.substr(0, end);
    // then the return type and the scopes: what follows the last space or "::" outside brackets
    size_t start = 0;
    // The depth keeps the space inside "std::map<int, A> ns::Game::Get" from counting as a
    // separator. The start moves past "std::", the return type, "ns::" and "Game::", which leaves
    // "Get".
    depth = 0;
    for (size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (depth == 0 && c == ' ')
            start = i + 1;
        else if (depth == 0 && c == ':' && i + 1 < head.size() && head[i + 1] == ':')
            start = i + 2;
    }
    return std::string(head.substr(start));
}

std::string DebugLog::FormatDetails(std::string_view message, std::string_view filePath, std::string_view methodName,
                                    int line) {
    std::string s;
    // The labels take 23 characters, so a line number of up to nine digits still fits the reserve.
    s.reserve(filePath.size() + methodName.size() + message.size() + 32);
    s += filePath;
    s += "\nMethod:";
    s += methodName;
    s += "|Line:";
    s += std::to_string(line);
    s += "|Message:";
    s += message;
    return s;
}

}  // namespace BaseSystem
