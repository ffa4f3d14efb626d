/*
 * Holds the demo pharmacy's fixed tables as constant arrays in an unnamed namespace and hands them
 * out as spans, so callers read them in place and nothing is copied or allocated. Rows refer to
 * each other by index. A regimen line names its drug by DrugId, a regimen names its clinic by
 * ClinicId, and a customer's chronic regimen and the profile lists use RegimenId. Each enum must
 * therefore follow its array's order exactly. Lookups by name walk an array in order and return
 * the first exact match.
 */
#include "standins/host/DemoCatalog.h"

#include <cstring>

namespace DemoCatalog {
namespace {

// Indices into kDrugs, in its order.
enum DrugId {
    // Positions must match kDrugs row for row. Inserting a drug anywhere but at the end shifts
    // every later index and silently points regimen lines and replacement() at other drugs.
    // AmoxiOld, the last row, is used in this file only by replacement().
    AcephenTab, LoxophenTab, CetiriTab, LevocetTab, CoughTab, MucoCap, AmbroTab, RebamiTab,
    FamoTab, MosaTab, AmoxiCap, CefaCap, BiolacCap, AmloTab, LosarTab, AtorTab, MetfTab,
    GlimeTab, AspenTab, PredTab, AcephenSyr, CoughSyr, CefaSyr, MucoSyr, KetoPatch, BetaCream,
    HyalEye, VitaCTab, AmoxiOld
};

// Indices into kClinics.
enum ClinicId {
    // Follows kClinics' order; Direct is the last row, the one with an empty licence.
    Internal, Paediatric, Orthopaedic, Ent, Dermatology, Ophthalmology, Family, Direct
};

// Each brace follows Drug's field order. A labelPrint of 0, the number and not the character '0',
// means the drug has no label row, while '0', '1' and '2' choose manual, automatic or choice. The
// price is a double so a syrup can cost a fraction per mL, as 뮤코린시럽's 2.5 does. Every syrup's
// ingredient code ends in "ASY", which keeps the header's "SY" rule. Refrigerated drugs give "냉장고"
// as their place.
const Drug kDrugs[] = {
    {"641100010", "아세펜정500mg", "한빛제약", "101301ATB", "500mg", "mg", 51, false, false,
     "MZ01", "A-01", "1일 3회 식후 30분",
     "해열·진통제입니다.\n두통, 치통, 근육통과 감기로 인한 발열, 통증을 줄여 줍니다.",
     "식후 30분에 충분한 물과 함께 복용하십시오.\n술과 함께 복용하면 간이 상할 수 있으니 음주를 피하십시오.",
     "실온(1~30℃)에서 보관하십시오.\n어린이의 손이 닿지 않는 곳에 보관하십시오.",
     "해열진통", "상온", '1', '1'},
    {"642300120", "록소펜정60mg", "대명약품", "186101ATB", "60mg", "mg", 87, false, true,
     "MZ02", "A-02", "1일 2회 식후 30분",
     "비스테로이드성 소염진통제입니다.\n관절염, 요통, 근육통의 염증과 통증을 가라앉힙니다.",
     "위장장애를 줄이려면 식후에 복용하십시오.\n임신 중이거나 임신 가능성이 있으면 약사에게 알리십시오.",
     "실온에서 보관하십시오.", "소염진통", "상온", '1', '1'},
    {"643500230", "세티리정10mg", "새솔바이오", "136901ATB", "10mg", "mg", 95, false, false,
     "MZ03", "B-03", "1일 1회 취침 전",
     "항히스타민제입니다.\n콧물, 재채기, 가려움 같은 알레르기 증상을 줄여 줍니다.",
     "졸음이 올 수 있으니 운전이나 기계 조작을 피하십시오.\n술과 함께 복용하지 마십시오.",
     "습기를 피해 실온에서 보관하십시오.", "항알레르기", "", '2', '1'},
    {"643500340", "레보세진정5mg", "청림제약", "183501ATB", "5mg", "mg", 120, false, false,
     "MZ03", "B-04", "1일 1회 저녁 식후",
     "알레르기 비염, 두드러기, 피부 가려움을 줄여 줍니다.",
     "졸음이 올 수 있으니 주의하십시오.", "실온에서 보관하십시오.", "항알레르기", "", 0, '1'},
    {"644100450", "코프덱스정15mg", "한빛제약", "141001ATB", "15mg", "mg", 38, false, false,
     " ", "B-07", "1일 3회 식후 30분", "기침을 가라앉히는 진해제입니다.",
     "정해진 용량을 지켜 복용하십시오.", "실온에서 보관하십시오.", "진해", "", 0, '1'},
    {"644200560", "뮤코신캡슐200mg", "대명약품", "102901ACH", "200mg", "mg", 42, false, false,
     "", "B-08", "1일 3회 식후 30분", "가래를 묽게 하여 쉽게 뱉을 수 있게 해 줍니다.",
     "물을 충분히 마시면 가래 배출에 도움이 됩니다.", "실온에서 보관하십시오.", "거담", "", 0,
     '1'},
    {"644200670", "암브록정30mg", "새솔바이오", "106401ATB", "30mg", "mg", 29, false, false,
     "", "B-09", "1일 3회 식후 30분", "기관지의 가래를 삭여 숨쉬기를 편하게 합니다.",
     "식후에 충분한 물과 함께 복용하십시오.", "실온에서 보관하십시오.", "거담", "", 0, '1'},
    {"645100780", "레바미드정100mg", "청림제약", "222901ATB", "100mg", "mg", 110, false, false,
     "MZ01", "C-01", "1일 3회 식후 30분",
     "위 점막을 보호하여 위염과 위궤양의 치료를 돕습니다.",
     "다른 약과 함께 식후에 복용하십시오.", "실온에서 보관하십시오.", "위장약", "상온", '1', '1'},
    {"645100890", "파모틴정20mg", "한빛제약", "157301ATB", "20mg", "mg", 64, false, false,
     "", "C-02", "1일 2회 아침 식후, 취침 전",
     "위산 분비를 줄여 속쓰림과 위궤양을 치료합니다.",
     "증상이 좋아져도 처방된 기간 동안 복용하십시오.", "실온에서 보관하십시오.", "위장약", "",
     0, '1'},
    {"645200910", "모사칸정5mg", "대명약품", "198101ATB", "5mg", "mg", 78, false, false,
     "", "C-03", "1일 3회 식전 30분",
     "위장 운동을 도와 더부룩함과 구역을 줄여 줍니다.", "식사 30분 전에 복용하십시오.",
     "실온에서 보관하십시오.", "위장약", "", 0, '1'},
    {"646101020", "아목시캡슐500mg", "새솔바이오", "102001ACH", "500mg", "mg", 113, false, false,
     "MZ04", "D-01", "1일 3회 식후 30분", "세균 감염을 치료하는 항생제입니다.",
     "증상이 좋아져도 처방된 기간 동안 끝까지 복용하십시오.\n발진이나 설사가 심하면 약사와 상의하십시오.",
     "습기를 피해 실온에서 보관하십시오.", "항생제", "", '1', '1'},
    {"646101130", "세프로캡슐250mg", "청림제약", "126301ACH", "250mg", "mg", 328, false, false,
     "MZ04", "D-02", "1일 3회 식후 30분", "세균 감염을 치료하는 세팔로스포린계 항생제입니다.",
     "처방된 기간 동안 끝까지 복용하십시오.", "습기를 피해 실온에서 보관하십시오.", "항생제", "",
     0, '1'},
    {"647201240", "비오락캡슐", "한빛제약", "317001ACH", "250mg", "mg", 55, false, false,
     "MZ05", "냉장고", "1일 3회 식후 30분",
     "장내 유익균을 보충하여 설사와 복부 팽만을 줄여 줍니다.",
     "항생제와 2시간 간격을 두고 복용하면 좋습니다.", "냉장(2~8℃) 보관하십시오.", "정장제",
     "냉장", '2', '1'},
    {"648101350", "암로젠정5mg", "대명약품", "111501ATB", "5mg", "mg", 221, false, false,
     "MZ06", "E-01", "1일 1회 아침 식후", "혈관을 넓혀 혈압을 낮추는 고혈압약입니다.",
     "매일 같은 시간에 복용하십시오.\n임의로 복용을 중단하지 마십시오.", "실온에서 보관하십시오.",
     "혈압약", "상온", '1', '1'},
    {"648101460", "로자텔정50mg", "새솔바이오", "184101ATB", "50mg", "mg", 356, false, true,
     "MZ06", "E-02", "1일 1회 아침 식후", "혈압을 낮추고 심장과 신장을 보호합니다.",
     "어지러우면 앉았다가 천천히 일어나십시오.\n임신 중에는 복용하지 마십시오.",
     "실온에서 보관하십시오.", "혈압약", "", '1', '1'},
    {"648201570", "아토바인정10mg", "청림제약", "111701ATB", "10mg", "mg", 412, false, true,
     "MZ07", "E-03", "1일 1회 저녁 식후", "혈중 콜레스테롤을 낮추는 고지혈증약입니다.",
     "원인 모를 근육통이 생기면 약사나 의사와 상의하십시오.", "실온에서 보관하십시오.",
     "고지혈증", "", '1', '1'},
    {"648301680", "메트린서방정500mg", "한빛제약", "191502ATR", "500mg", "mg", 94, false, false,
     "MZ08", "E-04", "1일 2회 아침, 저녁 식후", "혈당을 낮추는 당뇨병약입니다.",
     "서방정이므로 쪼개거나 씹지 말고 그대로 삼키십시오.\n식사와 함께 또는 식후 바로 복용하십시오.",
     "실온에서 보관하십시오.", "당뇨약", "", '1', '1'},
    {"648301790", "글리엠정2mg", "대명약품", "161202ATB", "2mg", "mg", 128, false, false,
     "", "E-05", "1일 1회 아침 식전", "인슐린 분비를 도와 혈당을 낮춥니다.",
     "식은땀, 떨림 같은 저혈당 증상이 오면 사탕이나 주스를 드십시오.", "실온에서 보관하십시오.",
     "당뇨약", "", 0, '1'},
    {"648401810", "아스펜장용정100mg", "새솔바이오", "110701ATE", "100mg", "mg", 23, false, true,
     "MZ08", "E-06", "1일 1회 아침 식후",
     "혈소판이 뭉치는 것을 막아 심혈관 질환을 예방합니다.",
     "장용정이므로 씹거나 부수지 말고 삼키십시오.\n수술이나 치과 치료 전에는 미리 알리십시오.",
     "실온에서 보관하십시오.", "혈전예방", "", '1', '1'},
    {"649101920", "프레도닌정5mg", "청림제약", "217001ATB", "5mg", "mg", 15, false, false,
     "", "F-01", "1일 2회 아침, 저녁 식후",
     "염증과 알레르기 반응을 억제하는 부신피질호르몬제입니다.",
     "처방된 기간과 용량을 반드시 지키십시오.", "실온에서 보관하십시오.", "소염", "", 0, '1'},
    {"641102030", "아세펜시럽", "한빛제약", "101302ASY", "32mg/mL", "mg/mL", 4, false, false,
     "", "G-01", "1일 3회 식후 30분(열날 때)", "어린이용 해열·진통제입니다.",
     "계량컵으로 정확히 재어 먹이십시오.\n4시간 이상 간격을 두고 먹이십시오.",
     "개봉 후에는 냉장 보관하고 2주 안에 사용하십시오.", "해열진통", "냉장(14일)", '1', '1'},
    {"644102140", "코푸린시럽", "대명약품", "141002ASY", "3mg/mL", "mg/mL", 3, false, false,
     "", "G-02", "1일 3회 식후 30분", "어린이의 기침과 가래를 줄여 줍니다.",
     "잘 흔들어 정확한 양을 먹이십시오.", "냉장 보관하십시오.", "진해거담", "냉장(10일)", '1',
     '1'},
    {"646102250", "세프로건조시럽", "청림제약", "126302ASY", "25mg/mL", "mg/mL", 18, false,
     false, "MZ05", "냉장고", "1일 3회 식후 30분", "세균 감염을 치료하는 어린이용 항생제입니다.",
     "잘 흔들어 정확한 양을 먹이십시오.\n처방된 기간 동안 끝까지 먹이십시오.",
     "물에 녹인 뒤에는 냉장 보관하고 7일 안에 사용하십시오.", "항생제", "냉장(7일)", '1', '1'},
    {"644202360", "뮤코린시럽", "새솔바이오", "102902ASY", "20mg/mL", "mg/mL", 2.5, false, false,
     "", "G-03", "1일 3회 식후 30분", "어린이의 가래를 묽게 하여 배출을 돕습니다.",
     "물을 충분히 먹이십시오.", "실온에서 보관하십시오.", "거담", "", 0, '1'},
    {"642302470", "케토플라스타", "대명약품", "187201APL", "매/1매", "", 230, true, false,
     "MZ09", "H-01", "1일 1회 환부에 붙이십시오",
     "관절과 근육의 통증과 염증을 가라앉히는 붙이는 소염진통제입니다.",
     "상처 부위에는 붙이지 마십시오.\n붙인 부위가 햇빛에 닿지 않게 하십시오.",
     "실온에서 보관하십시오.", "소염진통", "", '1', '1'},
    {"649202580", "베타손크림", "청림제약", "243301ACR", "튜브/15g", "", 1800, true, false,
     "", "H-02", "1일 2회 환부에 얇게 바르십시오",
     "피부의 염증과 가려움을 가라앉히는 스테로이드 외용제입니다.",
     "얇게 펴 바르고 넓은 부위에 오래 사용하지 마십시오.", "실온에서 보관하십시오.", "피부염",
     "", 0, '1'},
    {"649302690", "히알루안점안액0.1%", "새솔바이오", "239101AEY", "병/5mL", "", 2600, true,
     false, "", "H-03", "1일 4회 1방울씩 점안", "눈물 성분을 보충하여 눈의 건조함을 줄여 줍니다.",
     "점안할 때 용기 끝이 눈에 닿지 않게 하십시오.\n개봉 후 1개월이 지나면 버리십시오.",
     "실온에서 보관하십시오.", "안구건조", "", 0, '1'},
    {"900102710", "비타씨정500mg", "한빛제약", "900101ATB", "500mg", "mg", 30, false, false,
     "", "C-09", "1일 2회 식후", "비타민 C를 보충합니다.", "식후에 복용하십시오.",
     "습기를 피해 실온에서 보관하십시오.", "비타민", "", 0, '2'},
    {"646100990", "아목신캡슐500mg", "새솔바이오", "102001ACH", "500mg", "mg", 113, false, false,
     "MZ04", "D-09", "1일 3회 식후 30분", "세균 감염을 치료하는 항생제입니다.",
     "처방된 기간 동안 끝까지 복용하십시오.", "실온에서 보관하십시오.", "항생제", "", 0, '4'},
};

// Fields are code, name, maker, pack cost, pack sale price, unit code from kUnits (03, 04, 05 and
// 07 here), pieces per pack and piece price. The piece price times the pieces need not equal the
// pack price: 인공눈물점안액 gives 15 × 550 = 8250 against a pack price of 8000. 벤토파스 has a pack price of
// 0, so its piece price of 1200 applies.
const Good kGoods[] = {
    {"OTC000101", "해피콜드정(10정)", "한빛제약", 2400, 3500, "05", 10, 350},
    {"OTC000102", "소화엔정(20정)", "대명약품", 2800, 4000, "05", 20, 200},
    {"OTC000103", "벤토파스(5매)", "청림제약", 3900, 0, "05", 5, 1200},
    {"OTC000104", "비타씨1000정(100정)", "새솔바이오", 9000, 15000, "04", 100, 150},
    {"OTC000105", "홍삼드링크(100mL)", "한빛제약", 600, 1000, "03", 1, 1000},
    {"OTC000106", "상처밴드(20매)", "대명약품", 1500, 2500, "05", 20, 125},
    {"OTC000107", "가글린액(250mL)", "청림제약", 3200, 5000, "03", 1, 5000},
    {"OTC000108", "인공눈물점안액(15개입)", "새솔바이오", 5200, 8000, "05", 15, 550},
    {"OTC000109", "보건마스크KF94", "한빛제약", 700, 1500, "07", 1, 1500},
    {"OTC000110", "판토린정(30정)", "대명약품", 16000, 25000, "04", 30, 850},
    {"OTC000111", "멀미엔액(20mL)", "청림제약", 900, 1500, "03", 1, 1500},
};

// Each brace is {drug, quantity per time, times per day, days, unit code} in Line's order; here
// AmloTab is taken once, once a day, for 30 days.
const Line kBloodPressure[] = {{AmloTab, 1, 1, 30, '1'}, {LosarTab, 1, 1, 30, '1'}};
const Line kPressureLipids[] = {{AmloTab, 1, 1, 30, '1'}, {AtorTab, 1, 1, 30, '1'}};
const Line kDiabetes[] = {{MetfTab, 1, 2, 30, '1'}, {GlimeTab, 1, 1, 30, '1'}};
const Line kGastritis[] = {{RebamiTab, 1, 3, 7, '1'}, {FamoTab, 1, 2, 7, '1'},
                           {MosaTab, 1, 3, 7, '1'}};
const Line kChildCold[] = {{AcephenSyr, 5, 3, 3, '1'}, {CoughSyr, 4, 3, 3, '1'},
                           {MucoSyr, 4, 3, 3, '1'}};
// AcephenSyr runs 3 days while the antibiotic syrup runs 5, so the lines of one regimen need not
// share a day count.
const Line kChildOtitis[] = {{CefaSyr, 6, 3, 5, '1'}, {AcephenSyr, 5, 3, 3, '1'}};
const Line kMusclePain[] = {{LoxophenTab, 1, 2, 5, '1'}, {RebamiTab, 1, 2, 5, '1'},
                            {KetoPatch, 1, 1, 7, '1'}};
const Line kBackPain[] = {{LoxophenTab, 1, 3, 7, '1'}, {RebamiTab, 1, 3, 7, '1'},
                          {KetoPatch, 1, 1, 14, '1'}};
const Line kCold[] = {{AcephenTab, 1, 3, 3, '1'}, {CetiriTab, 1, 1, 3, '1'},
                      {CoughTab, 1, 3, 3, '1'}, {MucoCap, 1, 3, 3, '1'},
                      {RebamiTab, 1, 3, 3, '1'}};
// BiolacCap carries unit code '3' (100/100), while the other lines are '1', insured.
const Line kSinusitis[] = {{AmoxiCap, 1, 3, 5, '1'}, {AmbroTab, 1, 3, 5, '1'},
                           {BiolacCap, 1, 3, 5, '3'}};
// PredTab takes half a tablet per time; quantity is a double for such fractions.
const Line kDermatitis[] = {{LevocetTab, 1, 1, 7, '1'}, {PredTab, 0.5, 2, 5, '1'},
                            {BetaCream, 1, 1, 1, '1'}};
const Line kDryEye[] = {{HyalEye, 2, 1, 1, '1'}};
const Line kHeart[] = {{AspenTab, 1, 1, 30, '1'}, {AtorTab, 1, 1, 30, '1'}};
// VitaCTab has unit code '2', non-insured, in both regimens that use it; its drugClass in kDrugs
// is '2' as well.
const Line kFamilyCold[] = {{AcephenTab, 1, 3, 3, '1'}, {LevocetTab, 1, 1, 3, '1'},
                            {AmbroTab, 1, 3, 3, '1'}, {VitaCTab, 1, 2, 3, '2'}};
const Line kGastritisVitamin[] = {{RebamiTab, 1, 3, 14, '1'}, {FamoTab, 1, 2, 14, '1'},
                                  {VitaCTab, 1, 2, 14, '2'}};
// Used by the "직접조제" regimen, whose clinic is the Direct row.
const Line kDirect[] = {{AcephenTab, 1, 3, 2, '1'}, {RebamiTab, 1, 3, 2, '1'}};

// Order must match RegimenId below. Each row's span is built from a Line array and takes its
// length from it, so adding a line to an array needs no count changed anywhere else. The last
// field is the dispensing note, or empty.
const Regimen kRegimens[] = {
    {"고혈압", Internal, kBloodPressure, ""},
    {"고혈압·고지혈증", Internal, kPressureLipids, ""},
    {"당뇨", Internal, kDiabetes, "저혈당 증상 안내"},
    {"위염", Internal, kGastritis, ""},
    {"소아 감기", Paediatric, kChildCold, "시럽은 한 병에 섞어 주세요"},
    {"소아 중이염", Paediatric, kChildOtitis, "항생제 시럽 냉장 보관 안내"},
    {"근육통", Orthopaedic, kMusclePain, ""},
    {"요통", Orthopaedic, kBackPain, "파스 햇빛 노출 주의 안내"},
    {"감기", Ent, kCold, ""},
    {"부비동염", Ent, kSinusitis, ""},
    {"피부염", Dermatology, kDermatitis, "연고 사용법 설명"},
    {"안구건조", Ophthalmology, kDryEye, ""},
    {"심혈관 예방", Family, kHeart, ""},
    {"가정의학 감기", Family, kFamilyCold, ""},
    {"위염·비타민", Internal, kGastritisVitamin, ""},
    {"직접조제", Direct, kDirect, ""},
};

// Follows ClinicId. The Direct row has an empty licence.
const Clinic kClinics[] = {
    {"푸른숲내과의원", "김도현", "45218"},
    {"하늘소아청소년과의원", "이상민", "51873"},
    {"바른정형외과의원", "박지훈", "38142"},
    {"맑은이비인후과의원", "최윤정", "47705"},
    {"고운피부과의원", "정현우", "52391"},
    {"밝은안과의원", "강민지", "40968"},
    {"새봄가정의학과의원", "조성훈", "49327"},
    {"직접조제", "한서윤", ""},
};

// Regimen indices, in kRegimens' order.
enum RegimenId {
    // Must list kRegimens' rows in the same order. It is declared after kRegimens but used only by
    // kCustomers and the profile lists below, whose values index regimens().
    RBloodPressure, RPressureLipids, RDiabetes, RGastritis, RChildCold, RChildOtitis,
    RMusclePain, RBackPain, RCold, RSinusitis, RDermatitis, RDryEye, RHeart, RFamilyCold,
    RGastritisVitamin, RDirect
};

// Fields follow Customer: name, male, foreigner, years, extra days, note, chronic regimen index or
// -1, insured person's name or empty, and relation. The age counts from today, so a row of 4 and
// 120 is four years and 120 days old whenever the catalog is read. An insured name may match
// another row of this list or none; nothing here links the two.
const Customer kCustomers[] = {
    {"김하준", true, false, 4, 120, "", -1, "김민석", "자녀"},
    {"이서아", false, false, 0, 21, "", -1, "이준영", "자녀"},
    {"박도윤", true, false, 0, 215, "", -1, "박성진", "자녀"},
    {"최지우", false, false, 6, 33, "", -1, "최동훈", "자녀"},
    {"정시우", true, false, 8, 250, "땅콩 알레르기", -1, "정재훈", "자녀"},
    {"강하은", false, false, 11, 80, "", -1, "강태호", "자녀"},
    {"조은우", true, false, 14, 300, "", -1, "조현석", "자녀"},
    {"윤서연", false, false, 17, 12, "", -1, "윤상철", "자녀"},
    {"장민재", true, false, 19, 190, "", -1, "", "본인"},
    {"임수빈", false, false, 23, 45, "", -1, "", "본인"},
    {"한지호", true, false, 26, 160, "", -1, "", "본인"},
    {"오예린", false, false, 29, 75, "", -1, "", "본인"},
    {"서준혁", true, false, 31, 222, "", -1, "", "본인"},
    {"신유나", false, false, 33, 10, "", -1, "", "본인"},
    {"권태민", true, false, 35, 130, "", -1, "", "본인"},
    {"황다인", false, false, 38, 260, "아스피린 과민반응", -1, "", "본인"},
    {"안성호", true, false, 41, 90, "", -1, "", "본인"},
    {"송미경", false, false, 44, 175, "", -1, "", "본인"},
    {"류재원", true, false, 47, 5, "", -1, "", "본인"},
    {"홍정희", false, false, 50, 140, "", -1, "", "본인"},
    {"전상훈", true, false, 52, 60, "", RPressureLipids, "", "본인"},
    {"고은정", false, false, 55, 200, "", -1, "전상훈", "배우자"},
    {"문병철", true, false, 58, 310, "", RDiabetes, "", "본인"},
    {"양혜숙", false, false, 61, 40, "", RPressureLipids, "문병철", "배우자"},
    {"손영수", true, false, 63, 115, "", -1, "", "본인"},
    {"배순자", false, false, 65, 100, "아침 복용을 자주 잊으심", RBloodPressure, "손영수", "배우자"},
    {"백종현", true, false, 66, 20, "", -1, "", "본인"},
    {"허말순", false, false, 68, 330, "", -1, "", "본인"},
    {"남기철", true, false, 71, 150, "저혈당 주의", RDiabetes, "", "본인"},
    {"심옥희", false, false, 73, 85, "", -1, "남지훈", "부모"},
    {"노재석", true, false, 75, 270, "", RBloodPressure, "", "본인"},
    {"하정자", false, false, 78, 55, "거동 불편 - 보호자 수령", RBackPain, "노현우", "부모"},
    {"곽만수", true, false, 81, 180, "국가유공자", RHeart, "", "본인"},
    {"성복순", false, false, 84, 240, "", -1, "곽태윤", "부모"},
    {"차용덕", true, false, 88, 15, "청력 저하 - 크게 말씀해 주세요", RHeart, "", "본인"},
    {"주금례", false, false, 92, 205, "", -1, "주성민", "부모"},
    {"왕리나", false, true, 36, 95, "중국어 복약지도 요청", -1, "", "본인"},
    {"구민서", false, false, 2, 280, "", -1, "구본혁", "자녀"},
    {"응우옌반민", true, true, 9, 60, "", -1, "응우옌반둥", "자녀"},
    {"진수아", false, false, 35, 165, "임신 20주", -1, "", "본인"},
    {"표경민", true, false, 45, 230, "", -1, "", "본인"},
};

// Business numbers are held as ten digits without hyphens.
const Supplier kSuppliers[] = {
    {"W001", "새봄약품", "1068112345"},
    {"W002", "푸른팜", "2148698765"},
    {"W003", "대성의약", "1178155512"},
    {"W004", "한결약업", "3128107788"},
    {"W005", "미래메디칼", "5058163321"},
};

// Codes are two-digit texts; every unitCode in kGoods names a row here.
const Unit kUnits[] = {
    {"01", "정"}, {"02", "캡슐"}, {"03", "병"}, {"04", "통"}, {"05", "갑"},
    {"06", "매"}, {"07", "개"}, {"08", "박스"}, {"09", "포"}, {"10", "mL"},
};

// Each code maps to a shape index for DemoPictograms::jpeg. P001 to P010 take shapes 0 to 9, the
// range that count() admits there.
const Pictogram kPictograms[] = {
    {"P001", 0}, {"P002", 1}, {"P003", 2}, {"P004", 3}, {"P005", 4},
    {"P006", 5}, {"P007", 6}, {"P008", 7}, {"P009", 8}, {"P010", 9},
};

// Entries of one group sit together, so MZ03 has five pictograms and MZ05 one. MZ04's P011 has no
// row in kPictograms, which the header allows. The group names are the ones kDrugs' pictogram
// field carries, MZ01 to MZ09.
const PictogramGroupEntry kPictogramGroups[] = {
    {"MZ01", "P001"}, {"MZ01", "P006"},
    {"MZ02", "P001"}, {"MZ02", "P009"}, {"MZ02", "P010"},
    {"MZ03", "P003"}, {"MZ03", "P008"}, {"MZ03", "P010"}, {"MZ03", "P002"}, {"MZ03", "P006"},
    {"MZ04", "P001"}, {"MZ04", "P006"}, {"MZ04", "P011"},
    {"MZ05", "P004"},
    {"MZ06", "P001"},
    {"MZ07", "P002"},
    {"MZ08", "P007"}, {"MZ08", "P006"},
    {"MZ09", "P005"},
};

// Regimen indices offered for unplanned visits, by profile. A regimen listed twice, as RChildCold
// here and RCold in the adult list, fills two of the span's slots.
const int kChildRegimens[] = {RChildCold, RChildCold, RChildOtitis, RDermatitis};
const int kAdultRegimens[] = {RCold, RCold, RSinusitis, RGastritis, RMusclePain, RDermatitis,
                              RDryEye, RFamilyCold, RGastritisVitamin};
const int kSeniorRegimens[] = {RGastritis, RMusclePain, RBackPain, RCold, RDryEye, RFamilyCold,
                               RGastritisVitamin};

} // namespace

// Each accessor turns a whole array into a span of its full length. The arrays are static, so the
// spans stay valid for the whole run.
std::span<const Drug> drugs() { return kDrugs; }
std::span<const Good> goods() { return kGoods; }
std::span<const Regimen> regimens() { return kRegimens; }
std::span<const Clinic> clinics() { return kClinics; }
std::span<const Customer> customers() { return kCustomers; }
std::span<const Supplier> suppliers() { return kSuppliers; }
std::span<const Unit> units() { return kUnits; }
std::span<const Pictogram> pictograms() { return kPictograms; }
std::span<const PictogramGroupEntry> pictogramGroups() { return kPictogramGroups; }

// Maps a profile to its fixed list. The return after the switch covers a value outside the three
// enumerators and gives the adult list.
std::span<const int> regimensFor(Profile profile)
{
    switch (profile) {
    case Profile::Child:
        return kChildRegimens;
    case Profile::Adult:
        return kAdultRegimens;
    case Profile::Senior:
        return kSeniorRegimens;
    }
    return kAdultRegimens;
}

// AmoxiOld and AmoxiCap share maker, ingredient code 102001ACH, strength and price. They differ in
// code, name, place, some guidance texts, labelPrint and drugClass ('4' against '1').
Replacement replacement()
{
    return {AmoxiOld, AmoxiCap};
}

// Linear search comparing whole C strings, so the name must include its strength text exactly as
// stored, as in "아세펜정500mg". The first matching row wins, and a miss gives -1.
int drugIndex(const char *name)
{
    for (size_t i = 0; i < std::size(kDrugs); ++i)
        if (std::strcmp(kDrugs[i].name, name) == 0)
            return int(i);
    return -1;
}

// Same search over regimen names. "감기" finds RCold only, not "소아 감기" or "가정의학 감기", because strcmp
// compares whole strings.
int regimenIndex(const char *name)
{
    for (size_t i = 0; i < std::size(kRegimens); ++i)
        if (std::strcmp(kRegimens[i].name, name) == 0)
            return int(i);
    return -1;
}

} // namespace DemoCatalog
