#ifndef ZEPPLMModelerEventActionType_h
#define ZEPPLMModelerEventActionType_h

// What happened to an object, as the PLM event log records it.
enum ZEPPLMModelerEventActionType {
  ZEPPLMModelerEventCreate = 1,
  ZEPPLMModelerEventDelete = 2,
  ZEPPLMModelerEventSynchronize = 3,
  ZEPPLMModelerEventBreak = 4,
  ZEPPLMModelerEventDuplicate = 5,
  ZEPPLMModelerEventReplace = 6,
  ZEPPLMModelerEventRename = 7,
  ZEPPLMModelerEventModifyAttribute = 8
};

#endif
