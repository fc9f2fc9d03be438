Time	CH1 Current(A)	CH2 Current(A)	CH3 Current(A)
2026-12-13T00:18:53.123Z	0.1	0.25	1e-3
