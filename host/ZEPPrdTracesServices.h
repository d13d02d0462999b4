#ifndef ZEPPrdTracesServices_h
#define ZEPPrdTracesServices_h

// Names the product modeler's traces for ZEPFLPAbstractTracesServices.
class ZEPPrdTracesServices {};

#endif
