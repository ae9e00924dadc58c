/* The sentences of the debugger's language: an empty line, a command, or an expression to print. */

%require "3.6"
%define api.token.prefix {TOKEN_}
%parse-param {vexmir::eval_command* result}

%code requires {
#include "debugger/expression/records.h"
}

%code provides {
int yylex();
}

%code {
#include "debugger/expression/parse.h"

#include <cstdlib>
#include <string_view>

using namespace vexmir;

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

namespace {

constexpr const char* kOverflow = "parser stack overflow";

/// bison reports either a syntax error or a full stack.
void yyerror(eval_command*, std::string_view problem) {
    set_eval_error(problem == "memory exhausted" ? kOverflow : "parse error");
}

/// Every later walk over the calls recurses on the host's stack, and a chain like 1 + 1 + 1 nests
/// without filling the parser's. No line that fits the prompt comes near this.
constexpr int kDeepestCall = 2000;

eval_scalar limited(eval_scalar call) {
    if (call.func.depth > kDeepestCall) {
        set_eval_error(kOverflow);
        scalar_destroy(&call);
    }
    return call;
}

template <typename... Scalars>
eval_scalar operation(const char* spelling, const Scalars&... operands) {
    eval_scalar call;
    create_func_call(&call, spelling, sizeof...(operands), &operands...);
    return limited(call);
}

eval_scalar namedCall(char* name, eval_scalarlist args) {
    eval_scalar call;
    create_func_call_list(&call, name, &args);
    scalarlist_destroy_flat(&args);
    std::free(name);
    return limited(call);
}

eval_scalarlist appended(eval_scalarlist front, const eval_scalar& last) {
    eval_scalarlist back, both;
    scalarlist_set(&back, &last);
    scalarlist_concat(&both, &front, &back);
    scalarlist_destroy_flat(&front);
    scalarlist_destroy_flat(&back);
    return both;
}

template <typename... Scalars>
eval_command command(eval_commandtype code, const Scalars&... params) {
    eval_command record;
    create_command(&record, code, sizeof...(params), &params...);
    return record;
}

} // namespace
}

%union {
    vexmir::eval_command command;
    vexmir::eval_scalar scalar;
    vexmir::eval_scalarlist list;
    char* name;
}

/* What lies on the stack when an error ends the parse. */
%destructor { command_destroy(&$$); } <command>
%destructor { scalar_destroy(&$$); } <scalar>
%destructor { scalarlist_destroy(&$$); } <list>
%destructor { std::free($$); } <name>

%token NEWLINE
%token <scalar> LITERAL REGISTER
%token <name> IDENTIFIER
%token PRINT REGS FLOATS SETREG BREAK LIST_BREAK STEP NEXT CONTINUE QUIT E2P DUMP DISASM HELP
%token INSPECT_BYTE INSPECT_HALF INSPECT_WORD INSPECT_DWORD INSPECT_STRING INSPECT_MEM
%token WATCH WATCH_BYTE WATCH_HALF WATCH_WORD WATCH_DWORD DELETE_WATCH

%type <command> command
%type <scalar> expr optional second
%type <list> arguments

/* From the loosest to the tightest. */
%right '?' ':'
%left '.'
%left LAND
%left LOR
%left LXOR
%left '|'
%left '^'
%left '&'
%nonassoc EQ
%nonassoc NE
%nonassoc LT
%nonassoc LE
%nonassoc GT
%nonassoc GE
%nonassoc SHL
%nonassoc SHR
%left '+' '-'
%left '*' '/' '%'
%precedence NEGATION
%left POW

%%

line
    : command NEWLINE               { *result = $1; }
    ;

command
    : %empty                        { $$ = command(COMMAND_NONE); }
    | expr                          { $$ = command(COMMAND_PRINT, $1); }
    | PRINT expr                    { $$ = command(COMMAND_PRINT, $2); }
    | REGS                          { $$ = command(COMMAND_REGS); }
    | FLOATS                        { $$ = command(COMMAND_FLOATS); }
    | SETREG REGISTER '=' expr      { $$ = command(COMMAND_SETREG, $2, $4); }
    | BREAK expr second             { $$ = command(COMMAND_BREAK, $2, $3); }
    | LIST_BREAK                    { $$ = command(COMMAND_LIST_BREAK); }
    | STEP optional                 { $$ = command(COMMAND_STEP, $2); }
    | NEXT optional                 { $$ = command(COMMAND_NEXT, $2); }
    | CONTINUE                      { $$ = command(COMMAND_CONTINUE); }
    | QUIT                          { $$ = command(COMMAND_QUIT); }
    | E2P expr                      { $$ = command(COMMAND_E2P, $2); }
    | INSPECT_BYTE expr             { $$ = command(COMMAND_INSPECT_BYTE, $2); }
    | INSPECT_HALF expr             { $$ = command(COMMAND_INSPECT_HALF, $2); }
    | INSPECT_WORD expr             { $$ = command(COMMAND_INSPECT_WORD, $2); }
    | INSPECT_DWORD expr            { $$ = command(COMMAND_INSPECT_DWORD, $2); }
    | INSPECT_STRING expr           { $$ = command(COMMAND_INSPECT_STRING, $2); }
    | INSPECT_MEM expr second       { $$ = command(COMMAND_INSPECT_MEM, $2); scalar_destroy(&$3); }
    | WATCH expr second             { $$ = command(COMMAND_WATCH, $2, $3); }
    | WATCH_BYTE expr second        { $$ = command(COMMAND_WATCH_BYTE, $2, $3); }
    | WATCH_HALF expr second        { $$ = command(COMMAND_WATCH_HALF, $2, $3); }
    | WATCH_WORD expr second        { $$ = command(COMMAND_WATCH_WORD, $2, $3); }
    | WATCH_DWORD expr second       { $$ = command(COMMAND_WATCH_DWORD, $2, $3); }
    | DELETE_WATCH expr             { $$ = command(COMMAND_DELETE_WATCH, $2); }
    | DUMP expr second              { $$ = command(COMMAND_DUMP, $2, $3); }
    | DISASM optional second        { $$ = command(COMMAND_DISASM, $2, $3); }
    | HELP optional                 { $$ = command(COMMAND_HELP); scalar_destroy(&$2); }
    ;

optional
    : %empty                        { $$ = {}; }
    | expr
    ;

second
    : %empty                        { $$ = {}; }
    | ',' expr                      { $$ = $2; }
    ;

expr
    : LITERAL
    | REGISTER
    | '(' expr ')'                  { $$ = $2; }
    | IDENTIFIER '(' ')'            { $$ = namedCall($1, {}); }
    | IDENTIFIER '(' arguments ')'  { $$ = namedCall($1, $3); }
    | expr '?' expr ':' expr        { $$ = operation("?:", $1, $3, $5); }
    | expr '.' expr                 { $$ = operation(".", $1, $3); }
    | expr LAND expr                { $$ = operation("&&", $1, $3); }
    | expr LOR expr                 { $$ = operation("||", $1, $3); }
    | expr LXOR expr                { $$ = operation("^^", $1, $3); }
    | expr '|' expr                 { $$ = operation("|", $1, $3); }
    | expr '^' expr                 { $$ = operation("^", $1, $3); }
    | expr '&' expr                 { $$ = operation("&", $1, $3); }
    | expr EQ expr                  { $$ = operation("==", $1, $3); }
    | expr NE expr                  { $$ = operation("!=", $1, $3); }
    | expr LT expr                  { $$ = operation("<", $1, $3); }
    | expr LE expr                  { $$ = operation("<=", $1, $3); }
    | expr GT expr                  { $$ = operation(">", $1, $3); }
    | expr GE expr                  { $$ = operation(">=", $1, $3); }
    | expr SHL expr                 { $$ = operation("<<", $1, $3); }
    | expr SHR expr                 { $$ = operation(">>", $1, $3); }
    | expr '+' expr                 { $$ = operation("+", $1, $3); }
    | expr '-' expr                 { $$ = operation("-", $1, $3); }
    | expr '*' expr                 { $$ = operation("*", $1, $3); }
    | expr '/' expr                 { $$ = operation("/", $1, $3); }
    | expr '%' expr                 { $$ = operation("%", $1, $3); }
    | '-' expr %prec NEGATION       { $$ = operation("-", $2); }
    | expr POW expr                 { $$ = operation("**", $1, $3); }
    ;

arguments
    : expr                          { scalarlist_set(&$$, &$1); }
    | arguments ',' expr            { $$ = appended($1, $3); }
    ;
