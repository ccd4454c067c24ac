package android.view;

import android.content.Context;

// A view placed in its window at (left, top): its touches come in its own
// coordinates.
public class View {
    public interface OnTouchListener {
        boolean onTouch(View v, MotionEvent event);
    }
    private final Context mContext;
    private OnTouchListener mTouch;
    int mLeft, mTop, mWidth, mHeight;

    public View(Context context) { mContext = context; }
    public Context getContext() { return mContext; }
    public void setOnTouchListener(OnTouchListener l) { mTouch = l; }
    public boolean onTouchEvent(MotionEvent event) { return false; }
    public void setBackgroundColor(int color) {}
    public final int getWidth() { return mWidth; }
    public final int getHeight() { return mHeight; }
    public final int getTop() { return mTop; }
    public final int getLeft() { return mLeft; }

    // The window's touch, as View.dispatchTouchEvent hands it on: the listener
    // first, then onTouchEvent; the event is moved into the view's coordinates.
    public boolean standInDispatch(MotionEvent windowEvent) {
        MotionEvent e = windowEvent.standInOffset(-mLeft, -mTop);
        if (mTouch != null && mTouch.onTouch(this, e)) return true;
        return onTouchEvent(e);
    }
    // Laid out in the window; a view that cares is told its new size.
    public void standInLayout(int left, int top, int width, int height) {
        mLeft = left; mTop = top; mWidth = width; mHeight = height;
    }
    public void standInAttached() {}
    public void standInDetached() {}
}
