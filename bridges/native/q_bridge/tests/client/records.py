"""The bridged records, enums and sealed types, laid out field by field as
the UI reads and writes them. Written by hand on purpose: a slip here or in
the library's encoders shows as a failed decode."""

from wire import Bool, Enum, List, Optional, Record, Sealed, Single, String, U32, U64

# Errors

Refusal = Sealed("Refusal", [
    ("scannedPdfNoTextLayer", [("pages", U32)]),
    ("encryptedPdf", []),
    ("unsupportedEncoding", [("page", U32), ("readablePercent", U32)]),
    ("unreadableStructure", [("page", U32)]),
    ("malformedDocument", []),
    ("documentTooLarge", [("mib", U32), ("limitMib", U32)]),
    ("tooManyPages", [("pages", U32), ("limit", U32)]),
    ("textTooLarge", [("limitMib", U32)]),
    ("compressionBomb", [("ratio", U32)]),
    ("tooManyParts", [("parts", U32), ("limit", U32)]),
    ("tookTooLong", [("millis", U32)]),
    ("emptyDocument", []),
    ("textInDisplayForms", [("percent", U32)]),
])

NetworkRefusal = Sealed("NetworkRefusal", [
    ("notConnected", []),
    ("vaultLocked", []),
    ("insecureUrl", []),
    ("redirected", [("status", U32)]),
    ("badStatus", [("status", U32)]),
    ("timeout", [("millis", U32)]),
    ("responseTooLarge", [("limitKib", U32)]),
    ("payloadTooLarge", [("kib", U32), ("limitKib", U32)]),
    ("unreadable", []),
    ("unreachable", []),
])

ApiError = Sealed("ApiError", [
    ("notImplemented", []),
    ("invalidSession", []),
    ("invalidHandle", []),
    ("stalePayload", [("expected", U32), ("got", U32)]),
    ("vaultLocked", []),
    ("providerUnavailable", [("provider", String)]),
    ("openSuggestions", [("count", U32)]),
    ("inputRefused", [("reason", String)]),
    ("notFound", [("reason", String)]),
    ("vaultAbsent", []),
    ("vaultAlreadyExists", []),
    ("storageRefused", [("reason", String)]),
    ("vaultChangedElsewhere", []),
    ("sessionChangedElsewhere", []),
    ("storagePermissionsKept", [("reason", String)]),
    ("documentRefused", [("reason", Refusal), ("detail", String)]),
    ("badSpan", [("reason", String)]),
    ("unknownToken", []),
    ("nothingToSend", []),
    ("payloadRefused", [("reason", String)]),
    ("sessionWithoutItsDocument", [("reason", String)]),
    ("networkRefused", [("reason", NetworkRefusal), ("detail", String)]),
    ("unsupportedKdfParameters", [("reason", String)]),
    ("trailingVaultData", []),
    ("vaultAuthenticationFailed", []),
    ("payloadAlreadySent", []),
    ("vaultRequired", []),
    ("betweenColumns", []),
])

# Document records

Kind = Enum("Kind", "person company email phone iban bic account taxId customerNo address "
                    "contract project client idCard birthdate vehicle socialInsuranceNo "
                    "employeeNo custom")
Scope = Enum("Scope", "once conversation profile always")
Source = Enum("Source", "generalRule languagePack vault hand")
MarkState = Enum("MarkState", "protected suggested")
ScanOrigin = Enum("ScanOrigin", "notScanned onImport rescan")
FoundState = Enum("FoundState", "protected waiting clear")
DocumentKind = Enum("DocumentKind", "txt docx pdf")
FindingAnswer = Enum("FindingAnswer", "protect protectAndRemember notSensitive skip")
TaughtReach = Enum("TaughtReach", "thisProfile everywhere")

SessionId = Single("SessionId", U32)
Span = Record("Span", [("start", U32), ("end", U32)])
Place = Record("Place", [("page", U32), ("paragraph", U32)])
Mark = Record("Mark", [
    ("span", Span), ("state", MarkState), ("token", Optional(String)), ("kind", Kind),
    ("source", Source), ("byYou", Bool), ("reason", String), ("place", Optional(Place)),
])
DocumentView = Record("DocumentView", [
    ("text", String), ("marks", List(Mark)), ("name", String), ("kind", DocumentKind),
    ("pages", U32),
])
EnteredText = Record("EnteredText", [("text", String), ("requestStart", U32), ("marks", List(Mark))])
Finding = Record("Finding", [
    ("number", U32), ("span", Span), ("kind", Kind), ("source", Source), ("answered", Bool),
    ("explanation", String), ("state", MarkState), ("claimants", List(String)),
    ("place", Optional(Place)), ("sameSpelling", U32),
])
FoundPlace = Record("FoundPlace", [
    ("span", Span), ("state", FoundState), ("token", Optional(String)), ("within", Optional(Span)),
    ("kind", Kind),
])
LayerCount = Record("LayerCount", [("source", Source), ("pack", String), ("count", U32)])
RescanOutcome = Record("RescanOutcome", [("noLongerFound", U32), ("revision", U32)])
SwitchOutcome = Record("SwitchOutcome", [("protectedValues", U32), ("revision", U32)])
ProtectOutcome = Sealed("ProtectOutcome", [
    ("applied", [("token", String), ("places", U32)]),
    ("alreadyProtected", [("token", String), ("source", Source), ("sourceDetail", String)]),
    ("belongsToEntity", [("entity", String), ("token", String)]),
    ("snapped", [("spans", List(Span))]),
    ("standsOnAToken", [("token", String)]),
])
UndoOutcome = Sealed("UndoOutcome", [
    ("nothingToUndo", []),
    ("undone", [("tokens", List(String)), ("places", U32), ("createdEntity", Optional(String))]),
])
Explanation = Record("Explanation", [
    ("headline", String), ("details", List(String)), ("kind", Kind), ("scope", Scope),
    ("appliesWhere", String), ("byYou", Bool), ("token", String), ("taughtAt", U64),
    ("entity", Optional(U32)), ("value", Optional(U32)), ("spellings", List(String)),
    ("places", U32), ("reach", Optional(TaughtReach)),
])
SelectionView = Record("SelectionView", [
    ("blank", Bool), ("kind", Kind), ("places", U32), ("protectedAs", List(String)),
    ("source", Optional(Source)), ("reason", String), ("reasons", List(String)),
    ("snapsTo", List(Span)), ("span", Span), ("wordBefore", Optional(Span)),
    ("sharedReason", Bool),
])
LineSelection = Record("LineSelection", [("lines", U32), ("protectedPlaces", U32), ("waiting", U32)])
TokenRow = Record("TokenRow", [
    ("token", String), ("kind", Kind), ("scope", Scope), ("source", Source), ("byYou", Bool),
    ("reason", String),
])
RevealedValue = Record("RevealedValue", [
    ("label", String), ("value", String), ("spellings", List(String)), ("revealMs", U32),
])
RevealedToken = Record("RevealedToken", [("token", String), ("remainingMs", U32)])
RevealState = Record("RevealState", [
    ("entity", Optional(U32)), ("value", Optional(U32)), ("remainingMs", U32),
])
NameCandidate = Record("NameCandidate", [
    ("name", String), ("familyName", Bool), ("places", U32), ("pages", U32),
    ("lines", List(String)), ("reason", String),
])

# Vault and settings records

EntityKind = Enum("EntityKind", "client person company project custom")
Policy = Enum("Policy", "always suggest manual")
UserNameKind = Enum("UserNameKind", "given family person company")
VaultState = Enum("VaultState", "absent locked unlocked")
KnowledgeSource = Enum("KnowledgeSource", "builtIn userTaughtValue userException")

ScanReport = Record("ScanReport", [
    ("decided", U32), ("waiting", U32), ("normalWords", U32), ("layers", List(LayerCount)),
    ("vaultState", VaultState),
])

ValueRow = Record("ValueRow", [("number", U32), ("kind", Kind), ("spellings", U32), ("policy", Policy)])
EntityCard = Record("EntityCard", [
    ("id", U32), ("kind", EntityKind), ("name", String), ("profile", Optional(String)),
    ("values", List(ValueRow)),
])
EntityRow = Record("EntityRow", [
    ("id", U32), ("kind", EntityKind), ("name", String), ("profile", Optional(String)),
    ("values", U32), ("policies", String),
])
ForgetPlan = Record("ForgetPlan", [
    ("value", String), ("values", U32), ("spellings", U32), ("emptiedIdentities", U32),
    ("reaches", List(String)), ("unchanged", List(String)), ("stillKnownBy", List(String)),
])
VaultUnlockOutcome = Sealed("VaultUnlockOutcome", [
    ("unlocked", [("identities", U32), ("values", U32)]),
])
KindRow = Record("KindRow", [("kind", Kind), ("name", String), ("reserved", Bool)])
TaughtValueRow = Record("TaughtValueRow", [
    ("identity", U32), ("identityName", String), ("value", U32), ("kind", Kind),
    ("profile", Optional(String)), ("profileName", Optional(String)), ("spellings", U32),
    ("taught", U64), ("note", String), ("source", KnowledgeSource),
])
TaughtExceptionRow = Record("TaughtExceptionRow", [
    ("number", U32), ("text", String), ("kind", Kind), ("profile", Optional(String)),
    ("profileName", Optional(String)), ("taught", U64), ("note", String),
    ("source", KnowledgeSource),
])
LabelRuleRow = Record("LabelRuleRow", [
    ("number", U32), ("label", String), ("kind", Kind), ("profile", Optional(String)),
    ("profileName", Optional(String)), ("taught", U64),
])
RuleSetRow = Record("RuleSetRow", [("code", String), ("name", String), ("rules", U32)])
TaughtNameRow = Record("TaughtNameRow", [
    ("number", U32), ("name", String), ("family", Bool), ("profile", Optional(String)),
    ("taught", U64),
])
UserNameRow = Record("UserNameRow", [
    ("number", U32), ("identity", Optional(U32)), ("name", String), ("kind", UserNameKind),
    ("alwaysProtected", Bool), ("profile", Optional(String)), ("taught", U64),
    ("language", String),
])
UserListRow = Record("UserListRow", [
    ("language", String), ("names", U32), ("values", U32), ("enabled", Bool),
])
NameImport = Record("NameImport", [
    ("added", U32), ("alreadyKnown", U32), ("refused", U32), ("refusals", List(String)),
    ("values", U32), ("columnsNotUsed", List(String)),
])
ProfileRow = Record("ProfileRow", [("id", String), ("name", String), ("languages", List(String))])
PackRow = Record("PackRow", [
    ("id", String), ("name", String), ("locale", String), ("version", String),
    ("detectors", List(String)), ("attribution", String), ("givenNames", U32),
    ("familyNames", U32),
])
LanguageRow = Record("LanguageRow", [("code", String), ("name", String), ("hasRules", Bool)])
Settings = Record("Settings", [
    ("originalPanePercent", U32), ("columnsInStep", Bool), ("safeColumnOpen", Bool),
    ("reviewPanelWide", Bool), ("scanOnImport", Bool), ("revealSeconds", U32),
    ("autoLockMinutes", U32), ("packId", String), ("language", String),
    ("firstRunCompleted", Bool), ("thisRunOnly", Bool), ("vaultLocation", Optional(String)),
])

# Conversation and provider records

TurnVia = Sealed("TurnVia", [
    ("notRecorded", []), ("pasted", []), ("through", [("provider", String), ("model", String)]),
])
TurnDocument = Sealed("TurnDocument", [("notRecorded", []), ("typed", []), ("named", [("name", String)])])
Piece = Enum("Piece", "words restored unresolved")
Segment = Record("Segment", [("text", String), ("piece", Piece)])
ConversationRow = Record("ConversationRow", [
    ("id", U32), ("name", String), ("created", U64), ("exchanges", U32), ("namesMovedIn", U32),
    ("pack", Optional(String)),
])
TurnRow = Record("TurnRow", [
    ("via", TurnVia), ("document", TurnDocument), ("chat", U32),
    ("keptReference", Optional(String)), ("requestText", String), ("answerText", String),
    ("question", List(Segment)), ("answer", List(Segment)), ("time", U64),
    ("namesFromOtherSessions", List(String)),
])
KeptRow = Record("KeptRow", [
    ("number", U32), ("chat", Bool), ("reference", String), ("name", String), ("kept", U64),
    ("protectedPlaces", U32),
])
AnswerId = Single("AnswerId", U32)
ModelUsage = Record("ModelUsage", [
    ("provider", String), ("model", String), ("requestTokens", U32), ("answerTokens", U32),
    ("milliseconds", U32), ("fromProvider", Bool),
])
ModelAnswer = Record("ModelAnswer", [("answer", Optional(AnswerId)), ("text", String), ("usage", ModelUsage)])
AnswerSnapshot = Record("AnswerSnapshot", [
    ("revision", U32), ("answer", U32), ("position", U32), ("count", U32),
    ("previous", Optional(U32)), ("next", Optional(U32)), ("restored", List(Segment)),
    ("aiText", String), ("unresolved", List(String)),
])
PayloadHandle = Record("PayloadHandle", [("payload", U32), ("session", U32), ("revision", U32)])
PageEdge = Record("PageEdge", [("offset", U32), ("page", U32)])
KindTally = Record("KindTally", [("kind", Kind), ("count", U32)])
PayloadSession = Record("PayloadSession", [("number", U32), ("name", String)])
PayloadView = Record("PayloadView", [
    ("text", String), ("tokens", U32), ("waiting", U32), ("pageEdges", List(PageEdge)),
    ("kindTallies", List(KindTally)), ("session", Optional(PayloadSession)),
    ("answerToken", Optional(String)),
])
QuestionView = Record("QuestionView", [("text", String), ("marks", List(Mark))])
ChatToTakeOut = Record("ChatToTakeOut", [("payload", PayloadView), ("handle", PayloadHandle)])
ProviderId = Single("ProviderId", String)
ProviderRow = Record("ProviderRow", [
    ("id", String), ("protocol", String), ("connected", Bool), ("thisRunOnly", Bool),
    ("address", String), ("model", String), ("needsCredential", Bool),
])
CredentialState = Enum("CredentialState", "missing sessionOnly encryptedInVault")
ProviderFact = Record("ProviderFact", [
    ("id", String), ("protocol", String), ("hasCredential", Bool), ("connected", Bool),
    ("address", String), ("model", String), ("needsCredential", Bool),
    ("credential", CredentialState), ("local", Bool),
])
ProviderSnapshot = Record("ProviderSnapshot", [("revision", U32), ("providers", List(ProviderFact))])
ModelCapability = Enum("ModelCapability", "text vision tools reasoning")
ModelDescriptor = Record("ModelDescriptor", [
    ("provider", String), ("id", String), ("name", String),
    ("capabilities", List(ModelCapability)), ("contextKTokens", U32), ("needsCredential", Bool),
    ("connected", Bool),
])
ReturnedFrom = Record("ReturnedFrom", [
    ("session", U32), ("name", String), ("restored", U32), ("stayed", U32), ("answerPage", Bool),
])
ReturnedDocument = Record("ReturnedDocument", [
    ("segments", List(Segment)), ("places", U32), ("vaultState", VaultState), ("tokens", U32),
    ("restored", U32), ("stayed", List(String)), ("sessions", List(ReturnedFrom)),
    ("foreignNamespaces", List(String)),
])

# Snapshots

WorkspaceSnapshot = Record("WorkspaceSnapshot", [
    ("revision", U32), ("session", SessionId), ("profile", Optional(String)),
    ("documentRevision", U32), ("scanOrigin", ScanOrigin), ("protectedAutomatically", U32),
    ("protectedByYou", U32), ("waiting", U32), ("normalWords", U32), ("tokenCount", U32),
    ("hasProtections", Bool), ("findings", List(Finding)), ("document", DocumentView),
    ("tokens", List(TokenRow)), ("payload", Optional(PayloadView)),
    ("payloadHandle", Optional(PayloadHandle)), ("vaultState", VaultState),
    ("answers", List(AnswerId)), ("entered", EnteredText), ("lastError", Optional(ApiError)),
    ("pack", String),
])
HomeSnapshot = Record("HomeSnapshot", [
    ("revision", U32), ("vaultState", VaultState), ("identities", U32), ("values", U32),
    ("profiles", List(ProfileRow)), ("packs", List(PackRow)), ("providers", List(ProviderFact)),
    ("settings", Settings), ("kinds", List(KindRow)),
])
VaultSnapshot = Record("VaultSnapshot", [
    ("revision", U32), ("vaultState", VaultState), ("identities", U32), ("values", U32),
    ("profiles", List(ProfileRow)), ("taughtValues", List(TaughtValueRow)), ("hasValues", Bool),
    ("rememberedWords", U32),
])
PrivacyRulesSnapshot = Record("PrivacyRulesSnapshot", [
    ("revision", U32), ("profile", Optional(String)), ("taughtValues", List(TaughtValueRow)),
    ("exceptions", List(TaughtExceptionRow)), ("labelRules", List(LabelRuleRow)),
    ("ruleSets", List(RuleSetRow)), ("languages", List(String)), ("unlocked", Bool),
])

# Sent by the UI only.
ReportSubject = Sealed("ReportSubject", [
    ("imported", [("session", SessionId)]),
    ("refused", [("name", String), ("bytes", U32), ("refusal", Refusal)]),
])


def every_type():
    """Every named type of this module, by name."""
    return {name: kind for name, kind in globals().items()
            if isinstance(kind, (Enum, Record, Sealed, Single)) and kind.name == name}
