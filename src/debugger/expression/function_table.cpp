#include "debugger/expression/function_table.h"

#include "debugger/expression/operators.h"

namespace vexmir {
namespace {

constexpr FunctionType Int = FUNCTYPE_INTEGER, Real = FUNCTYPE_FLOAT, Str = FUNCTYPE_STRING,
                       Any = FUNCTYPE_ANY;

template <typename Node>
std::unique_ptr<Function> create() {
    return std::make_unique<Node>();
}

constexpr auto new_MulFuncInt = create<MulFuncInt>;
constexpr auto new_DivFuncInt = create<DivFuncInt>;
constexpr auto new_RemFuncInt = create<RemFuncInt>;
constexpr auto new_AddFuncInt = create<AddFuncInt>;
constexpr auto new_SubFuncInt = create<SubFuncInt>;
constexpr auto new_AndFuncInt = create<AndFuncInt>;
constexpr auto new_OrFuncInt = create<OrFuncInt>;
constexpr auto new_XorFuncInt = create<XorFuncInt>;
constexpr auto new_PowFuncInt = create<PowFuncInt>;
constexpr auto new_MaxFuncInt = create<MaxFuncInt>;
constexpr auto new_MinFuncInt = create<MinFuncInt>;
constexpr auto new_ShlFuncInt = create<ShlFuncInt>;
constexpr auto new_ShrFuncInt = create<ShrFuncInt>;
constexpr auto new_LAndFuncInt = create<LAndFuncInt>;
constexpr auto new_LOrFuncInt = create<LOrFuncInt>;
constexpr auto new_LXorFuncInt = create<LXorFuncInt>;
constexpr auto new_LTFuncInt = create<LTFuncInt>;
constexpr auto new_GTFuncInt = create<GTFuncInt>;
constexpr auto new_LEFuncInt = create<LEFuncInt>;
constexpr auto new_GEFuncInt = create<GEFuncInt>;
constexpr auto new_EQFuncInt = create<EQFuncInt>;
constexpr auto new_NEFuncInt = create<NEFuncInt>;
constexpr auto new_GcdFuncInt = create<GcdFuncInt>;
constexpr auto new_BinCoeffFuncInt = create<BinCoeffFuncInt>;
constexpr auto new_NegateFuncInt = create<NegateFuncInt>;
constexpr auto new_FacFuncInt = create<FacFuncInt>;
constexpr auto new_MulFuncFloat = create<MulFuncFloat>;
constexpr auto new_DivFuncFloat = create<DivFuncFloat>;
constexpr auto new_AddFuncFloat = create<AddFuncFloat>;
constexpr auto new_SubFuncFloat = create<SubFuncFloat>;
constexpr auto new_PowFuncFloat = create<PowFuncFloat>;
constexpr auto new_MaxFuncFloat = create<MaxFuncFloat>;
constexpr auto new_MinFuncFloat = create<MinFuncFloat>;
constexpr auto new_LTFuncFloat = create<LTFuncFloat>;
constexpr auto new_GTFuncFloat = create<GTFuncFloat>;
constexpr auto new_LEFuncFloat = create<LEFuncFloat>;
constexpr auto new_GEFuncFloat = create<GEFuncFloat>;
constexpr auto new_EQFuncFloat = create<EQFuncFloat>;
constexpr auto new_NEFuncFloat = create<NEFuncFloat>;
constexpr auto new_SqrtFuncFloat = create<SqrtFuncFloat>;
constexpr auto new_ExpFuncFloat = create<ExpFuncFloat>;
constexpr auto new_LogFuncFloat = create<LogFuncFloat>;
constexpr auto new_CeilFuncFloat = create<CeilFuncFloat>;
constexpr auto new_FloorFuncFloat = create<FloorFuncFloat>;
constexpr auto new_SinFuncFloat = create<SinFuncFloat>;
constexpr auto new_CosFuncFloat = create<CosFuncFloat>;
constexpr auto new_TanFuncFloat = create<TanFuncFloat>;
constexpr auto new_ASinFuncFloat = create<ASinFuncFloat>;
constexpr auto new_ACosFuncFloat = create<ACosFuncFloat>;
constexpr auto new_ATanFuncFloat = create<ATanFuncFloat>;
constexpr auto new_NegateFuncFloat = create<NegateFuncFloat>;
constexpr auto new_ConcatFuncStr = create<ConcatFuncStr>;
constexpr auto new_LTFuncStr = create<LTFuncStr>;
constexpr auto new_GTFuncStr = create<GTFuncStr>;
constexpr auto new_LEFuncStr = create<LEFuncStr>;
constexpr auto new_GEFuncStr = create<GEFuncStr>;
constexpr auto new_EQFuncStr = create<EQFuncStr>;
constexpr auto new_NEFuncStr = create<NEFuncStr>;
constexpr auto new_MiniIf = create<MiniIf>;
constexpr auto new_TypeOfInt = create<TypeOfInt>;
constexpr auto new_TypeOfFloat = create<TypeOfFloat>;
constexpr auto new_TypeOfStr = create<TypeOfStr>;

} // namespace

// Integer rows come before float rows and those before string rows, so that mixed arguments take
// the narrowest type that holds them all.
constexpr eval_func_desc gStdEvalFunctions[] = {
    {"*", 2, {Int, Int}, new_MulFuncInt},
    {"/", 2, {Int, Int}, new_DivFuncInt},
    {"%", 2, {Int, Int}, new_RemFuncInt},
    {"+", 2, {Int, Int}, new_AddFuncInt},
    {"-", 2, {Int, Int}, new_SubFuncInt},
    {"&", 2, {Int, Int}, new_AndFuncInt},
    {"|", 2, {Int, Int}, new_OrFuncInt},
    {"^", 2, {Int, Int}, new_XorFuncInt},
    {"**", 2, {Int, Int}, new_PowFuncInt},
    {"max", 2, {Int, Int}, new_MaxFuncInt},
    {"min", 2, {Int, Int}, new_MinFuncInt},
    {"<<", 2, {Int, Int}, new_ShlFuncInt},
    {">>", 2, {Int, Int}, new_ShrFuncInt},
    {"&&", 2, {Int, Int}, new_LAndFuncInt},
    {"||", 2, {Int, Int}, new_LOrFuncInt},
    {"^^", 2, {Int, Int}, new_LXorFuncInt},
    {"<", 2, {Int, Int}, new_LTFuncInt},
    {">", 2, {Int, Int}, new_GTFuncInt},
    {"<=", 2, {Int, Int}, new_LEFuncInt},
    {">=", 2, {Int, Int}, new_GEFuncInt},
    {"==", 2, {Int, Int}, new_EQFuncInt},
    {"!=", 2, {Int, Int}, new_NEFuncInt},
    {"gcd", 2, {Int, Int}, new_GcdFuncInt},
    {"bincoeff", 2, {Int, Int}, new_BinCoeffFuncInt},
    {"-", 1, {Int}, new_NegateFuncInt},
    {"fac", 1, {Int}, new_FacFuncInt},

    {"*", 2, {Real, Real}, new_MulFuncFloat},
    {"/", 2, {Real, Real}, new_DivFuncFloat},
    {"+", 2, {Real, Real}, new_AddFuncFloat},
    {"-", 2, {Real, Real}, new_SubFuncFloat},
    {"**", 2, {Real, Real}, new_PowFuncFloat},
    {"max", 2, {Real, Real}, new_MaxFuncFloat},
    {"min", 2, {Real, Real}, new_MinFuncFloat},
    {"<", 2, {Real, Real}, new_LTFuncFloat},
    {">", 2, {Real, Real}, new_GTFuncFloat},
    {"<=", 2, {Real, Real}, new_LEFuncFloat},
    {">=", 2, {Real, Real}, new_GEFuncFloat},
    {"==", 2, {Real, Real}, new_EQFuncFloat},
    {"!=", 2, {Real, Real}, new_NEFuncFloat},
    {"sqrt", 1, {Real}, new_SqrtFuncFloat},
    {"exp", 1, {Real}, new_ExpFuncFloat},
    {"log", 1, {Real}, new_LogFuncFloat},
    {"ceil", 1, {Real}, new_CeilFuncFloat},
    {"floor", 1, {Real}, new_FloorFuncFloat},
    {"sin", 1, {Real}, new_SinFuncFloat},
    {"cos", 1, {Real}, new_CosFuncFloat},
    {"tan", 1, {Real}, new_TanFuncFloat},
    {"asin", 1, {Real}, new_ASinFuncFloat},
    {"acos", 1, {Real}, new_ACosFuncFloat},
    {"atan", 1, {Real}, new_ATanFuncFloat},
    {"-", 1, {Real}, new_NegateFuncFloat},

    {".", 2, {Str, Str}, new_ConcatFuncStr},
    {"<", 2, {Str, Str}, new_LTFuncStr},
    {">", 2, {Str, Str}, new_GTFuncStr},
    {"<=", 2, {Str, Str}, new_LEFuncStr},
    {">=", 2, {Str, Str}, new_GEFuncStr},
    {"==", 2, {Str, Str}, new_EQFuncStr},
    {"!=", 2, {Str, Str}, new_NEFuncStr},

    {"?:", 2, {Int, Any}, new_MiniIf},
    {"typeof", 1, {Int}, new_TypeOfInt},
    {"typeof", 1, {Real}, new_TypeOfFloat},
    {"typeof", 1, {Str}, new_TypeOfStr},
    {},
};

} // namespace vexmir
