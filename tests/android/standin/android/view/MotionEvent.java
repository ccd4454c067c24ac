package android.view;

// A touch event with pointer ids, as Android reports them: ACTION_DOWN for the
// first finger, ACTION_POINTER_DOWN / _UP for others (the action index says
// which), ACTION_MOVE with every finger down, ACTION_UP for the last one.
public final class MotionEvent {
    public static final int ACTION_DOWN = 0, ACTION_UP = 1, ACTION_MOVE = 2, ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5, ACTION_POINTER_UP = 6;
    public static final int ACTION_MASK = 0xff, ACTION_POINTER_INDEX_SHIFT = 8;
    private final int mAction;
    private final int[] mIds;
    private final float[] mX, mY;

    private MotionEvent(int action, int[] ids, float[] x, float[] y) { mAction = action; mIds = ids; mX = x; mY = y; }

    // The event for the fingers `ids` at (x, y) in window pixels; `index` names
    // the finger of a pointer down or up.
    public static MotionEvent standIn(int maskedAction, int index, int[] ids, float[] x, float[] y) {
        return new MotionEvent(maskedAction | (index << ACTION_POINTER_INDEX_SHIFT), ids.clone(), x.clone(), y.clone());
    }
    MotionEvent standInOffset(float dx, float dy) {
        float[] x = mX.clone(), y = mY.clone();
        for (int i = 0; i < x.length; ++i) { x[i] += dx; y[i] += dy; }
        return new MotionEvent(mAction, mIds.clone(), x, y);
    }

    public int getAction() { return mAction; }
    public int getActionMasked() { return mAction & ACTION_MASK; }
    public int getActionIndex() { return (mAction >> ACTION_POINTER_INDEX_SHIFT) & 0xff; }
    public int getPointerCount() { return mIds.length; }
    public int getPointerId(int pointerIndex) { return mIds[pointerIndex]; }
    public int findPointerIndex(int pointerId) {
        for (int i = 0; i < mIds.length; ++i) if (mIds[i] == pointerId) return i;
        return -1;
    }
    public float getX(int pointerIndex) { return mX[pointerIndex]; }
    public float getY(int pointerIndex) { return mY[pointerIndex]; }
    public float getX() { return mX[0]; }
    public float getY() { return mY[0]; }
}
